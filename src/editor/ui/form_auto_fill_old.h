#pragma once

#include <QDialog>
#include <filesystem>
#include <vector>

#include "editor/composition/auto_fill_old_wizard.h"
#include "editor/ui/qt_wizard_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace editor {

class TFrmAutoOldPhotos;

// The older automatic composition window: one screen with the options, the page count and
// the ratio of photos per page; "Aceptar" fills the album with the full photos.
class TFormAutoFillOld : public QDialog {
  Q_OBJECT
 public:
  static constexpr const char* kCaption = "Composición automática";
  static constexpr const char* kOrders[] = {"Mantener orden original", "Por Fecha", "Por nombre"};

  TFormAutoFillOld(IAutoFillEditor& editor, IProgressView& progress, QWidget* parent = nullptr);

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
  void OptionsChanged();
  void CoverChanged();
  void btnokClick();
  void btncancelClick();
  void ShowRatio();

  TQtWizardDialogs FDialogs;
  TAutoFillOldWizard FWizard;
  QComboBox* FNumPages;
  QComboBox* FOrder;
  QLineEdit* FTitle;
  QLabel* FRatio;
  TFrmAutoOldPhotos* FPhotos;
  std::filesystem::path FInitialFolder;
};

}  // namespace editor
