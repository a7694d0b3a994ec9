#pragma once

#include <QWidget>
#include <filesystem>
#include <vector>

#include "editor/composition/auto_fill_wizard.h"
#include "editor/pages/list_view_pages.h"
#include "editor/ui/composition/frm_auto_fons.h"
#include "editor/ui/composition/qt_wizard_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QVBoxLayout;

namespace foundation {
class TFrameBarraSup;
}

namespace editor {

class TColorPickerButton;
class TFramePreview;
class TFrmAutoGallery;
class TFrmAutoHint;
class TFrmAutoPhotos;
class TFrmAutoTapas;
class TPageListView;

// The automatic composition window, borderless under its top bar: the wizard's five steps on a
// pager without tabs, each with its buttons at the bottom, the page-count drop-down with the
// album's pages laid out for it, and the page-flip preview of the result.
class TFormAutoFill : public QWidget {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Composición automática";
  static constexpr QSize kDesignedSize{1015, 727};

  TFormAutoFill(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent = nullptr);
  ~TFormAutoFill() override;

  // Starts the wizard on the album and shows the window (not modal).
  void Execute(album::TDocument& document, std::vector<TProductVariant> variants,
               TProductVariant chosen);
  TAutoFillWizard& Wizard() { return FWizard; }

  // Set before Execute: the open template package's cover designs and low-resolution
  // backgrounds, the folder the photo tree starts at and the product's name.
  void SetTemplateFolders(std::filesystem::path covers, std::filesystem::path lowBackgrounds);
  void SetInitialFolder(std::filesystem::path folder) { FInitialFolder = std::move(folder); }
  void SetProductName(const std::string& name);
  TFrmAutoPhotos& PhotosStep() { return *FPhotos; }

  static constexpr const char* kChoosePhotos =
      "9. Selecciona las imágenes que deseas colocar en tu ";              // IDS_0
  static constexpr const char* kInitializing = "Inicializando...";         // IDS_1
  static constexpr const char* kReadingBackgrounds = "Leyendo fondos...";  // IDS_22
  static constexpr const char* kReadingCovers = "Leyendo tapas...";        // IDS_20

 private:
  QVBoxLayout& AddStep(const char* name, const std::vector<QPushButton*>& left,
                       const std::vector<QPushButton*>& right);
  void AddCoverControls(QVBoxLayout& step);
  void InitGalleries();
  void FillGallery(TFrmAutoGallery& gallery, const char* title,
                   const std::vector<std::string>& files, TFrmAutoFons::TJpegScale scale);
  void CBTapasClick(TFrmAutoFons& item);
  void CBFondosClick(TFrmAutoFons& item);
  void ShowCoverPreview();
  void ShowBackgroundPreview();
  void BNext3Click();
  QPushButton* NewButton(const char* name, const char* caption, void (TFormAutoFill::*click)());
  void AddBackgroundControls(QVBoxLayout& step);
  void AddPageCountControls(QVBoxLayout& step);
  void AddPreviewControls(QVBoxLayout& step);
  void NextClick();
  void BackClick();
  void BNext2Click();
  void LVNumPagesChange(int item);
  void btnokClick();
  void BFiClick() { LeaveBy(TWizardExit::Order); }
  void BManualClick() { LeaveBy(TWizardExit::Edit); }
  void BSaveClick() { LeaveBy(TWizardExit::Save); }
  void btncancelClick() { LeaveBy(TWizardExit::Cancel); }
  void LeaveBy(TWizardExit exit);
  // A way out asked for while the pass served the window's messages is taken once the pass
  // has stopped. False when the wizard was left.
  bool RunPass(const std::function<void()>& pass);
  void ShowPreview();
  void ShowStep();
  void FillPageCounts();
  // The album's pages as the last layout left them.
  void ShowPages();

  TQtWizardDialogs FDialogs;
  IProgressView& FProgress;
  TAutoFillWizard FWizard;
  album::TDocument* FDocument = nullptr;
  std::filesystem::path FCoversFolder;
  std::filesystem::path FBackgroundsFolder;
  std::filesystem::path FInitialFolder;
  foundation::TFrameBarraSup* FTopBar;
  QStackedWidget* FPager;
  QLabel* FLabel1;
  TFrmAutoGallery* FCovers;
  TFrmAutoTapas* FCoverPickers;
  QLabel* FCoverPreview;
  QRadioButton* FImageBackground;
  TFrmAutoGallery* FBackgrounds;
  QLabel* FBackgroundPreview;
  QLineEdit* FTitle;
  QRadioButton* FPlainColor;
  TColorPickerButton* FBackgroundColor;
  TColorPickerButton* FFrameColor;
  QComboBox* FNumPages;
  QLabel* FPerPage;
  TListViewPages FPages;
  TPageListView* FPageList;
  TFramePreview* FPreview;
  TFrmAutoPhotos* FPhotos;
  TFrmAutoHint* FHint;
};

}  // namespace editor
