/*
 * Runs the two wizards that fill an album and connects them with the photo explorer and its folder
 * picker. Each wizard is created on its first run and then reused, so settings for a run are
 * passed again before Execute. The newer wizard is also watched for close events, so that closing
 * it in the middle of a run asks a question first.
 */
#include "editor/ui/qt_composition_windows.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QWidget>

#include "editor/facade/application_facade_he.h"
#include "editor/ui/form_auto_fill.h"
#include "editor/ui/form_auto_fill_old.h"
#include "editor/ui/frm_auto_folders.h"
#include "editor/ui/frm_auto_photos.h"
#include "foundation/ui/dialog_runner.h"
#include "packages/template_package.h"
#include "sources/explorer/frame_explorer_imas2.h"
#include "sources/picker/frm_select_carpeta.h"

namespace editor {

TQtCompositionWindows::TQtCompositionWindows(IAutoFillEditor& editor,
                                             const ApplicationFacadeHE& facade, QWidget& window,
                                             sources::TFrameExplorerImas2& explorer)
    : FEditor(editor), FFacade(facade), FWindow(window), FExplorer(explorer) {}

TQtCompositionWindows::~TQtCompositionWindows() = default;

std::filesystem::path TQtCompositionWindows::PickerFolder() const {
  const sources::TFrmSelectCarpeta& picker = sources::TFrmSelectCarpeta::GetInstance();
  // The photo explorer starts the picker on the desktop until the user shows another folder.
  const std::string folder = picker.GetFolder();
  return folder.empty() ? picker.Folders().Desktop : std::filesystem::path(folder);
}

void TQtCompositionWindows::RunWizard(const std::filesystem::path& folder,
                                      album::TDocument& document,
                                      std::vector<TProductVariant> variants,
                                      TProductVariant chosen) {
  // The event filter is installed only when the wizard is created, since the same window serves
  // every later run.
  if (!FWizard) {
    FWizard = std::make_unique<TFormAutoFill>(FEditor, FFacade.ProgressView());
    FWizard->installEventFilter(this);
  }
  FWizard->SetInitialFolder(folder);
  if (const packages::TNVT* package = FFacade.GetTemplatePackage())
    FWizard->SetTemplateFolders(package->GetCoversDir(), package->GetBackgroundsLowDir());
  FWizard->SetProductName(FFacade.GetProduct().ProductName);
  FWizard->Execute(document, std::move(variants), std::move(chosen));
}

// The path is empty until RunWizard has created the wizard; later it is the folder its photo step
// holds, even after the run has ended.
std::filesystem::path TQtCompositionWindows::WizardFolder() const {
  return FWizard ? FWizard->PhotosStep().Folders().Folder() : std::filesystem::path();
}

// The old wizard takes page counts instead of product variants and has no close filter, so the
// question in eventFilter is not asked for it.
int TQtCompositionWindows::RunOldWizard(const std::filesystem::path& folder,
                                        album::TDocument& document, std::vector<int> pageCounts) {
  if (!FOldWizard) FOldWizard = std::make_unique<TFormAutoFillOld>(FEditor, FFacade.ProgressView());
  FOldWizard->SetInitialFolder(folder);
  return FOldWizard->Execute(document, std::move(pageCounts));
}

void TQtCompositionWindows::ExplorePhotos(const std::filesystem::path& folder) {
  // BSeldirClick is given no folder, so the shared picker must hold the new one before the call.
  sources::TFrmSelectCarpeta::GetInstance().SetFolder(folder);
  FExplorer.BSeldirClick(false);
}

void TQtCompositionWindows::FocusEditor() {
  FWindow.activateWindow();
  FWindow.setFocus();
}

bool TQtCompositionWindows::eventFilter(QObject* watched, QEvent* event) {
  // The first test also protects the last one: a watched object equal to FWizard means the wizard
  // exists, so Running can be called on it.
  if (watched != FWizard.get() || event->type() != QEvent::Close || !FWizard->Wizard().Running())
    return false;
  // Ignoring the event refuses the close, and returning true keeps it from the wizard's own
  // handler. The window therefore stays open on No, while Yes asks the whole application to quit.
  event->ignore();
  if (foundation::DialogRunner().MessageDlg(QString::fromUtf8(kCloseQuestion),
                                            foundation::TMsgDlgType::mtConfirmation,
                                            QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
    QCoreApplication::quit();
  return true;
}

}  // namespace editor
