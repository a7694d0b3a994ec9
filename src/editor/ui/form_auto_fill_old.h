#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "editor/composition/auto_fill_old_wizard.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/qt_wizard_dialogs.h"

class QCheckBox;
class QColorDialog;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace foundation {
class TFrameBarraSup;
}

namespace editor {

class TFrmAutoOldPhotos;
class TPageListView;

// The older automatic composition window, borderless under its top bar: the photos for the
// book and the cover, the album's pages as the last quick layout left them, and the options
// and borders; "Aceptar" fills the album with the full photos.
class TFormAutoFillOld : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Composición automática";
  static constexpr QSize kDesignedSize{1015, 727};
  static constexpr const char* kOrders[] = {"Mantener orden original", "Por Fecha", "Por nombre"};
  static constexpr const char* kRandomHint =
      "Tus imágenes se irán colocando sobre plantillas escogidas aleatoriamente";

  TFormAutoFillOld(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent = nullptr);
  ~TFormAutoFillOld() override;

  // Shows the window modally over the album: TAutoFillOldWizard::kOk when the album was
  // filled, kCancel otherwise.
  int Execute(album::TDocument& document, std::vector<int> pageCounts);
  TAutoFillOldWizard& Wizard() { return FWizard; }
  // Set before Execute: the folder the photo tree starts at.
  void SetInitialFolder(std::filesystem::path folder) { FInitialFolder = std::move(folder); }
  TFrmAutoOldPhotos& PhotosStep() { return *FPhotos; }
  // After the photos changed: a new layout and ratio.
  void PhotosChanged();
  // Esc and the title bar cancel like "Cancelar".
  void reject() override { btncancelClick(); }

 protected:
  void done(int result) override;

 private:
  QWidget* OptionsPage();
  QWidget* BordersPage();
  // The colour of the dialog on the swatch; false when the user cancels it.
  bool ChooseColor(QLabel& swatch);
  void OptionsChanged();
  void SetRandomLayout(bool random);
  void LayoutPreview();
  // The album's pages as the last layout left them.
  void ShowPages();
  void btnokClick();
  void btncancelClick();
  void ShowRatio();

  TQtWizardDialogs FDialogs;
  TAutoFillOldWizard FWizard;
  TListViewPages FPages;
  foundation::TFrameBarraSup* FTopBar;
  QComboBox* FNumPages;
  QComboBox* FOrder;
  QLineEdit* FTitle;
  QLabel* FRatio;
  QCheckBox* FKeepFormat;
  QLabel* FBackgroundColor;
  QRadioButton* FRandom;
  QRadioButton* FUniform;
  QCheckBox* FFrames;
  QLabel* FFrameColor;
  QColorDialog* FColorDialog;
  TPageListView* FPageList;
  TFrmAutoOldPhotos* FPhotos;
  std::filesystem::path FInitialFolder;
};

}  // namespace editor
