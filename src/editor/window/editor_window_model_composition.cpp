#include "album/document/document.h"
#include "editor/composition/auto_fill_old_wizard.h"
#include "editor/composition/auto_fill_wizard.h"
#include "editor/window/composition_windows.h"
#include "editor/window/editor_window_model.h"
#include "editor/window/editor_window_view.h"
#include "editor/window/variant_by_pages.h"

namespace editor {

namespace fs = std::filesystem;

void TEditorWindowModel::RunComposition(album::TDocument& document) {
  const fs::path folder = FCompositionWindows->PickerFolder();
  const TProductSelection& product = FFacade.GetProduct();
  if (TAutoFillWizard::ServesEdition(FRequest.EditionCode)) {
    // The load goes on in the way out the wizard takes.
    FView.SetWindowEnabled(false);
    try {
      FCompositionWindows->RunWizard(folder, document, product.Variants, product.Chosen);
    } catch (...) {
      // A wizard that did not start leaves nothing to wait for.
      FView.SetWindowEnabled(true);
      throw;
    }
    return;
  }
  OldCompositionEnded(
      FCompositionWindows->RunOldWizard(folder, document, TVariantByPages::PageCounts(product)));
}

void TEditorWindowModel::OldCompositionEnded(int result) {
  if (result == TAutoFillOldWizard::kCancel) {
    // The album starts again empty from its template, as one built by hand. It is closed
    // first, so that nothing of the window keeps the laid-out one.
    FView.SetWindowEnabled(true);
    CloseDocument();
    FRequest.Kind = TLoadKind::NewAlbum;
    LoadProject();
    FCompositionWindows->FocusEditor();
    return;
  }
  ChooseVariantOfAlbum();
  FReminder.Start();
  FView.SetTitle("", "[" + FFacade.GetProduct().Chosen.Description + "]");
  FView.ShowWindow();
}

// The product follows the page count the composition gave the album.
void TEditorWindowModel::ChooseVariantOfAlbum() {
  TProductSelection& product = FFacade.GetProduct();
  const int pages = FFacade.GetDocument()->GetEditablePageCount();
  if (pages == product.Chosen.Pages) return;
  if (const TProductVariant* variant = TVariantByPages::Find(product, pages))
    product.Chosen = *variant;
}

void TEditorWindowModel::RebindPageList() {
  FPages.SetDocument(nullptr);
  FPages.SetDocument(FFacade.GetDocument());
}

// The album the wizard composed, in the page list and the product.
void TEditorWindowModel::TakeComposition() {
  RebindPageList();
  ChooseVariantOfAlbum();
  ShowTitle();
  LoadPageThumbnails();
}

void TEditorWindowModel::ResumeEditing() {
  const fs::path folder = FCompositionWindows->WizardFolder();
  std::error_code error;
  if (fs::is_directory(folder, error) &&
      !fs::equivalent(folder, FCompositionWindows->PickerFolder(), error))
    FCompositionWindows->ExplorePhotos(folder);
  FReminder.Start();
  FView.ShowWindow();
}

void TEditorWindowModel::EditComposition() {
  TakeComposition();
  FView.SetWindowEnabled(true);
  ResumeEditing();
  FCompositionWindows->FocusEditor();
}

void TEditorWindowModel::SaveComposition() {
  EditComposition();
  const TSaveOutcome outcome = SaveCommand();
  if (outcome.Failed || outcome.Result != TSaveOutcome::kSaved) return;
  // Coming back to the editor opens the saved project.
  FCurrentFile = outcome.SavedFile;
  FRequest.Kind = TLoadKind::SavedProject;
  FRequest.File = outcome.SavedFile;
}

void TEditorWindowModel::OrderComposition() {
  TakeComposition();
  if (OrderCommand(false) == 1) return;
  ResumeEditing();
}

void TEditorWindowModel::CloseAlbumAndSelectProduct() {
  FView.SetWindowEnabled(true);
  CloseDocument();
  FView.HideWindow();
  FExitCode = kExitBack;
  if (OnSelectProduct) OnSelectProduct();
}

}  // namespace editor
