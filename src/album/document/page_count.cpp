// TPage::SetAlbumPageCount: the last page grows or shrinks the album to a page count.
#include <algorithm>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "album/document/switch_scope.h"
#include "album/interaction/progress_gauge.h"
#include "album/shapes/background.h"

namespace album {
namespace {

// What the change works with, taken before any page goes: the end page itself may be deleted.
struct TPageCountChange {
  TDocument& Document;
  int Reference;
  bool ReferenceIsEnd;
  int Delta;
  IProgressGauge* Gauge;
  bool RebuildThumbnails;
};

void Step(IProgressGauge* gauge) {
  if (gauge) gauge->StepBy(2);
}

void Finish(TPage& page, bool rebuildThumbnail, uint8_t numbers) {
  page.SetModified(true);
  if (rebuildThumbnail) page.UpdateThumbnail();
  page.SetShowPageNumbers(numbers);
}

// The first page that may take the end flags: neither a cover nor before the first page.
int FirstBodyPage(const TDocument& document) {
  int index = 0;
  while (index < document.GetPageCount() && document.GetPage(index)->IsCover()) ++index;
  return index;
}

// The album's first page whose first half lies against the cover: that half stays hidden, and
// its flags are no flags of the album's end.
bool HoldsTheAlbumsStart(const TPage& page) {
  const TDocument& document = *page.AlbumDocument();
  return page.GetPageIndex() == FirstBodyPage(document) && !page.AllLogicPagesEditable();
}

// target takes the virtual-cover flags of source, and its editable flags unless one of them
// holds the album's start; true when an editable flag changed.
bool TakeFlags(TPage& target, const TPage& source) {
  const bool editable = !HoldsTheAlbumsStart(target) && !HoldsTheAlbumsStart(source);
  bool changed = false;
  for (int i = std::min(target.GetLogicPagesCnt(), source.GetLogicPagesCnt()) - 1; i >= 0; --i) {
    TLogicPage& to = target.GetLogicPage(i);
    const TLogicPage& from = source.GetLogicPage(i);
    if (editable) {
      changed = changed || to.Editable() != from.Editable();
      to.SetEditable(from.Editable());
    }
    to.SetVirtualCover(from.GetVirtualCover());
  }
  return changed;
}

void Grow(const TPageCountChange& change) {
  TDocument& document = change.Document;
  const int r = change.Reference;
  const int d = change.Delta;
  // The new pages are alike, so each goes after the one before it: only the pages behind the
  // insertion are renumbered and renamed, and the growth stays linear in the page count.
  TPage& reference = *document.GetPage(r);
  for (int j = 0; j < d; ++j) {
    std::unique_ptr<TPage> made = reference.NewOfSameClass();
    TPage& page = *made;
    if (change.ReferenceIsEnd)
      document.AddPage(std::move(made));
    else
      document.InsertAlbumPage(r + 1 + j, std::move(made));
    // A page of the album is not of the document's default size: a spread is twice as wide.
    page.TakeSizeOf(reference);
  }
  const uint8_t numbers = document.PageNumberPosition();
  TPage& last = *document.GetPage(r + d);
  TakeFlags(last, reference);
  last.CopyLayoutFrom(reference);
  reference.MoveVirtualImagesTo(last);
  for (int i = 0; i < reference.GetLogicPagesCnt(); ++i)
    reference.GetLogicPage(i).SetVirtualCover(false);
  if (!HoldsTheAlbumsStart(reference)) reference.EnableHiddenHalf();
  Finish(reference, change.RebuildThumbnails, numbers);
  last.SetShowPageNumbers(numbers);
  for (int j = d; j >= 2; --j) {
    Step(change.Gauge);
    TPage& page = *document.GetPage(r + d - j + 1);
    page.CopyLayoutFrom(reference);
    Finish(page, change.RebuildThumbnails, numbers);
  }
  last.SetModified(true);
  if (change.RebuildThumbnails) last.UpdateThumbnail();
}

void Shrink(const TPageCountChange& change) {
  TDocument& document = change.Document;
  const int r = change.Reference;
  const int current = document.GetCurrentPageIndex();
  const int d = std::max(change.Delta, std::min(0, FirstBodyPage(document) - r));
  TPage& reference = *document.GetPage(r);
  TPage& kept = *document.GetPage(r + d);
  if (TakeFlags(kept, reference)) {
    for (int i = 0; i < kept.GetBackgroundCount(); ++i)
      if (TBackGround* background = kept.GetBackground(i); background && background->Visible())
        background->ClearContent();
  }
  if (&kept != &reference) reference.MoveVirtualImagesTo(kept);
  const int gap = change.ReferenceIsEnd ? 1 : 2;
  for (int j = 0; j < -d; ++j) {
    document.DeleteAlbumPage(document.GetPageCount() - gap);
    Step(change.Gauge);
  }
  kept.DisableHiddenHalf();
  kept.SetModified(true);
  kept.UpdateThumbnail();
  if (current >= document.GetPageCount()) document.SetCurrentPage(document.GetPageCount() - gap);
}

}  // namespace

void TPage::SetAlbumPageCount(int count, IProgressGauge* gauge, bool rebuildThumbnails) {
  TDocument* document = AlbumDocument();
  if (!document || count == document->GetEditablePageCount()) return;
  TSwitchScope rebuilding([document](bool v) { document->SetPagesRebuilding(v); },
                          document->PagesRebuilding(), true);
  TSwitchScope pageUpdate([document](bool v) { document->SetAutoPageUpdate(v); },
                          document->AutoPageUpdate(), false);
  if (GetPageIndex() != document->GetPageCount() - 1)
    throw EAlbumError("aquest mètode l´has de cridar amb l´ultima pagina");
  const int delta = PhysicalPagesFor(count - document->GetEditablePageCount());
  // A back cover is never copied: body pages go in or out before it.
  const bool referenceIsEnd = AllLogicPagesEditable() && !IsCover();
  if (!referenceIsEnd && document->GetPageCount() <= 2)
    throw EAlbumError("addendpage:doc.pagecount>2");
  const TPageCountChange change{*document,      GetPageIndex() - (referenceIsEnd ? 0 : 1),
                                referenceIsEnd, delta,
                                gauge,          rebuildThumbnails};
  // This page may be deleted while the album shrinks: nothing of it is used after Shrink.
  if (delta > 0)
    Grow(change);
  else
    Shrink(change);
}

}  // namespace album
