/*
 * Takes the chosen album through its template download and reports how that ended. Next and
 * DownloadTemplateFor each set the album's variant, clear the cancel mark and install their own
 * end handler before starting the download in the browser. The handler sorts the end into ready,
 * cancelled or failed, stores the results and then calls the listeners. For an automatic
 * composition, Next swaps the variant and Shown puts the customer's own one back.
 */
#include "shell/selection/product_selection.h"

namespace shell {

void TProductSelection::Shown(TAlbum* shownAlbum) {
  FExitCode = kOpen;
  // Restores only the album that Next last swapped; other albums keep their variant.
  if (FAutomatic && shownAlbum != nullptr && shownAlbum == FOwnAlbum && FOwnVariant != nullptr)
    shownAlbum->ChosenVariant = FOwnVariant;
}

// Compares everything but the page count. Of alike variants with 40, 20 and 30 pages it returns
// the one with 20; on a tie the first stays.
TSubAlbum* TProductSelection::FewestPagesLike(const TAlbum& album, const TSubAlbum& variant) {
  TSubAlbum* fewest = nullptr;
  for (const auto& other : album.Variants) {
    const bool alike = other->Finish == variant.Finish && other->Cover == variant.Cover &&
                       other->Colour == variant.Colour && other->Material == variant.Material &&
                       other->Size == variant.Size && other->Others == variant.Others;
    if (alike && (fewest == nullptr || other->Pages < fewest->Pages)) fewest = other.get();
  }
  return fewest;
}

void TProductSelection::Next(TAlbum* album, bool book,
                             const std::function<int()>& chooseComposition) {
  if (album == nullptr) return;
  // The composition question is asked only for a book; the answer 1 means automatic.
  FAutomatic = book && chooseComposition() == 1;
  if (FAutomatic && album->ChosenVariant != nullptr) {
    // The own variant must be saved before it is replaced, or Shown could not restore it.
    FOwnAlbum = album;
    FOwnVariant = album->ChosenVariant;
    album->ChosenVariant = FewestPagesLike(*album, *album->ChosenVariant);
  }
  // Cleared first, so an earlier cancellation is not blamed for a failure of this download.
  FCancelled = false;
  FBrowser.OnDownloadDone = [this](TAlbum& done, bool failed) {
    ProductDownloadDone(done, failed);
  };
  FBrowser.DownloadTemplate(album, album->TemplateFileName);
}

void TProductSelection::Back() {
  FExitCode = kBack;
  if (OnSelectionDone) OnSelectionDone(kBack, false);
}

bool TProductSelection::DownloadTemplateFor(const std::string& productId,
                                            const std::string& productCode,
                                            const std::string& fileName) {
  for (const auto& album : FBrowser.Albums()) {
    if (album->ProductId != productId) continue;
    for (const auto& variant : album->Variants) {
      if (variant->ProductCode != productCode) continue;
      album->ChosenVariant = variant.get();
      FCancelled = false;
      FBrowser.OnDownloadDone = [this](TAlbum& done, bool failed) {
        TemplateDownloadDone(done, failed);
      };
      FBrowser.DownloadTemplate(album.get(), fileName);
      // True means a matching variant was found and its download requested; the outcome comes
      // through the handler.
      return true;
    }
  }
  return false;
}

// A progress display that is no longer visible counts as cancelling. The abort flag is only ever
// set here, not reset.
void TProductSelection::Progress(bool progressVisible, bool& abort) {
  if (progressVisible) return;
  FCancelled = true;
  abort = true;
}

TProductSelection::TDownloadEnd TProductSelection::EndOf(bool failed) const {
  // Success wins over cancelling: a download that completed after the cancel is still ready.
  if (!failed) return TDownloadEnd::Ready;
  return FCancelled ? TDownloadEnd::Cancelled : TDownloadEnd::Failed;
}

void TProductSelection::ProductDownloadDone(TAlbum& album, bool failed) {
  const TDownloadEnd end = EndOf(failed);
  if (end == TDownloadEnd::Ready) FTemplatePath = album.TemplatePath({});
  if (OnDownloadEnded) OnDownloadEnded(end);
  // A cancelled or failed download leaves the exit code and chosen album as they were.
  if (end != TDownloadEnd::Ready) return;
  FExitCode = kChosen;
  FProducerId = album.ProducerId;
  FChosenAlbum = &album;
  // Called last, so the listener finds the exit code, producer and album already stored.
  if (OnSelectionDone) OnSelectionDone(kChosen, FAutomatic);
}

void TProductSelection::TemplateDownloadDone(TAlbum& album, bool failed) {
  const TDownloadEnd end = EndOf(failed);
  if (end == TDownloadEnd::Ready) FTemplatePath = album.TemplatePath({});
  if (OnDownloadEnded) OnDownloadEnded(end);
  // Cancelled and failed both arrive as false; OnDownloadEnded has told them apart just before.
  if (OnTemplateReady) OnTemplateReady(!failed);
}

}  // namespace shell
