// TDocument: the album's pages, their set-up, numbering and moves, the page count with the
// growing cover, and the album-wide page settings.
#include <algorithm>
#include <typeinfo>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/double_page.h"
#include "album/document/double_tapa.h"
#include "album/document/switch_scope.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"

namespace album {

// Gives null both when the engine hands back null for the index and when the page there is not a
// TPage. DeleteAlbumPage and GoToPage use that null as their test for an index without a page.
TPage* TDocument::GetPage(int index) const { return dynamic_cast<TPage*>(GetPages(index)); }

// Sums the editable logical pages, so a spread with both halves editable can add two while covers
// add nothing. GrownCoverWidth works from this figure, not from the number of physical pages.
int TDocument::GetEditablePageCount() const {
  int count = 0;
  for (int i = 0; i < GetPageCount(); ++i) {
    const TPage* page = GetPage(i);
    if (page && !page->IsCover()) count += page->GetEditableLogicPageCount();
  }
  return count;
}

// The reference is taken before the move because the unique_ptr is null afterwards. Set-up comes
// after the page has joined the document, since SetupPage reads the page count and the page's own
// index.
int TDocument::AddPage(std::unique_ptr<TPage> page) {
  TPage& added = *page;
  const int index = engine::TdtpDocument::AddPage(std::move(page));
  SetupPage(added);
  return index;
}

// Follows the same order as AddPage: insert first, set up second. The name comes from the page
// count and not from the index, so a page inserted in front still gets the highest number in its
// name.
void TDocument::InsertAlbumPage(int index, std::unique_ptr<TPage> page) {
  TPage& inserted = *page;
  InsertPage(index, std::move(page));
  SetupPage(inserted);
}

void TDocument::DeleteAlbumPage(int index) {
  // An index without a TPage is ignored, so the engine's DeletePage is not reached and nothing is
  // renumbered.
  TPage* page = GetPage(index);
  if (!page) return;
  TSwitchScope deleting([this](bool v) { FDeletingPage = v; }, FDeletingPage, true);
  // Frames are emptied while the page still exists and FDeletingPage is switched on. The
  // dynamic_cast also takes in classes derived from TBitmapShape.
  for (int i = 0; i < page->GetShapeCount(); ++i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(page->GetShapes(i))) frame->ClearContent();
  DeletePage(index);
  // The following page has moved into this index, so numbering restarts there. After the last page
  // is deleted there is no such page and nothing to renumber.
  if (TPage* next = GetPage(index)) next->RenumberFrom(index);
}

// Ownership of the page goes to the caller. Unlike DeleteAlbumPage, the frames keep their content
// here, so the page can be put back or used elsewhere.
std::unique_ptr<TPage> TDocument::ExtractAlbumPage(int index) {
  std::unique_ptr<engine::TdtpPage> taken = ExtractPage(index);
  if (TPage* next = GetPage(index)) next->RenumberFrom(index);
  return std::unique_ptr<TPage>(dynamic_cast<TPage*>(taken.release()));
}

// A copy is set up as any new page: its name, numbers, resolution, handlers. It never goes after
// the album's end page.
void TDocument::CopyPage(int from, int to) {
  std::unique_ptr<engine::TdtpPage> cloned = ClonePage(from);
  // The cast comes before the release: a clone that is no TPage still belongs to `cloned` and is
  // freed on return. Ownership is given up only once `copy` is known to be good.
  auto* copy = dynamic_cast<TPage*>(cloned.get());
  if (!copy) return;
  cloned.release();
  // Taken before the insertion, because `from` may be the index of another page afterwards.
  TPage& source = *GetPage(from);
  // The count is read before the insertion, so count - 1 is the index of the end page. With 5
  // pages a target of 5 becomes 4, and the end page moves back to index 5.
  InsertAlbumPage(std::min(CopyTarget(from, to), GetPageCount() - 1), std::unique_ptr<TPage>(copy));
  copy->TakeGeometryOf(source);
  // The page's XML holds neither the logical pages' flags nor the spread's background split.
  copy->CopyLogicPageFlagsFrom(source);
  // Both casts rely on the copy having the class of its source: a copy that is not a single page
  // means the source is a TDoublePage as well.
  if (!copy->IsSinglePage())
    static_cast<TDoublePage&>(*copy).SetSplitBackground(
        static_cast<const TDoublePage&>(source).SplitBackground());
  // With `from` equal to `to`, the renumbering done in SetupPage is enough. Otherwise it runs
  // again from the lower index, now that the logical pages' flags have been copied.
  if (from == to) return;
  if (TPage* page = GetPage(std::min(from, to))) page->RenumberFrom(std::min(from, to));
}

// Shared by AddPage and InsertAlbumPage, and valid only for a page already in the document. The
// count includes the new page, so the third page is named with a 3 wherever it was inserted.
void TDocument::SetupPage(TPage& page) {
  page.SetName(std::string(kPageName) + " " + std::to_string(GetPageCount()));
  page.RenumberFrom(page.GetPageIndex());
  page.SetPageWidth(DefaultPageWidth());
  page.SetPageHeight(DefaultPageHeight());
  page.GetResolution().Assign(FResolution);
  page.SetIsDefaultPage(false);
  page.SetPopupMenu(nullptr);
  // Copied at this moment, and only when the document has a handler; a later change to the
  // document's OnPageCreated does not reach this page. It is in place before CreateBackgrounds
  // runs.
  if (OnPageCreated) page.OnPageCreated = OnPageCreated;
  page.CreateBackgrounds();
  // This handler and the two below look up the document's own handler at each call, so one
  // assigned later still works. They capture `this`, so the document must outlive any call the
  // page makes through them.
  page.OnPagePainted = [this](TPage* painted, platform::TBitmap32& bitmap, int mode) {
    if (OnPagePainted) OnPagePainted(painted, bitmap, mode);
  };
  page.OnPageMessage = [this](TPage*, const std::string& text) {
    if (OnPageMessage) OnPageMessage(this, text);
  };
  page.OnMissingImage = [this](engine::TdtpShape* shape, const std::string& file, bool& use) {
    if (OnMissingImage) OnMissingImage(shape, file, use);
  };
}

// The page that will stand at `from` once page `from` has moved to `to`.
void TDocument::CheckMovable(int from, int to) const {
  const TPage* moved = GetPage(from);
  const TPage* neighbour = GetPage(from < to ? from + 1 : from - 1);
  // Moving 2 to 5 brings page 3 to index 2, and moving 5 to 2 brings page 4 to index 5. That
  // neighbour and the moved page later swap flags in ExchangeVirtualCovers, which needs the same
  // number of logical pages on both.
  if (moved && neighbour && moved->GetLogicPagesCnt() != neighbour->GetLogicPagesCnt())
    throw EAlbumError(kMoveError);
}

// Runs after the engine's move: `from` now holds the neighbour and `to` the moved page. The loop
// counts the logical pages of the first and indexes the second with the same number, which is why
// CheckMovable must have passed.
void TDocument::ExchangeVirtualCovers(int from, int to) {
  TPage& a = *GetPage(from);
  TPage& b = *GetPage(to);
  for (int i = 0; i < a.GetLogicPagesCnt(); ++i) {
    TLogicPage& first = a.GetLogicPage(i);
    TLogicPage& second = b.GetLogicPage(i);
    const bool flag = first.GetVirtualCover();
    first.SetVirtualCover(second.GetVirtualCover());
    second.SetVirtualCover(flag);
  }
}

void TDocument::MovePage(int from, int to) {
  if (!GetPage(from)) return;
  // The check above guarantees at least one page, so the upper bound is not below 0. In an album
  // of 10 pages a target of 99 becomes 9.
  to = std::clamp(to, 0, GetPageCount() - 1);
  if (from == to) return;
  // Checked before the engine moves anything, so a refused move leaves the page order as it was.
  // With the copy/paste manager in use, both this check and the flag exchange below are skipped.
  if (!FUseCopyPasteManager) CheckMovable(from, to);
  engine::TdtpDocument::MovePage(from, to);
  GetPage(std::min(from, to))->RenumberFrom(std::min(from, to));
  if (!FUseCopyPasteManager) ExchangeVirtualCovers(from, to);
  // Only the span between the two indexes has shifted, so only those pages have their number
  // display rebuilt.
  RebuildPageNumbers(std::min(from, to), std::max(from, to));
  if (OnPagesChanged) OnPagesChanged(this);
}

// Both ends are included. Setting 0 first makes the second call a real change of value even when
// the page already shows its numbers at FPageNumberPosition.
void TDocument::RebuildPageNumbers(int from, int to) {
  for (int i = from; i <= to; ++i) {
    GetPage(i)->SetShowPageNumbers(0);
    GetPage(i)->SetShowPageNumbers(FPageNumberPosition);
  }
}

void TDocument::SetCurrentPage(int index) {
  // Read before the switch, because OnPageChange receives both the old and the new index. Both
  // handlers run even when the index is the current one.
  const int old = CurrentPageIndex();
  SetCurrentPageIndex(index);
  if (OnPageChange) OnPageChange(this, old, index);
  if (OnPagesChanged) OnPagesChanged(this);
}

// An index without a page keeps the current page but still refreshes the view, which drops the
// selection.
void TDocument::GoToPage(int index) {
  if (GetPage(index)) SetCurrentPage(index);
  RefreshView();
}

void TDocument::GoToFirstPage() { GoToPage(0); }

void TDocument::GoToLastPage() { GoToPage(GetPageCount() - 1); }

void TDocument::GoToPreviousPage() {
  if (CurrentPageIndex() > 0) SetCurrentPage(CurrentPageIndex() - 1);
  RefreshView();
}

void TDocument::GoToNextPage() {
  if (CurrentPageIndex() < GetPageCount() - 1) SetCurrentPage(CurrentPageIndex() + 1);
  RefreshView();
}

// Selection and in-place editor are let go before the zoom is applied again. Modes other than 0
// and 1 set the current percentage once more.
void TDocument::RefreshView() {
  ClearSelection();
  ShowInEditor(nullptr, false);
  switch (FZoomMode) {
    case 0:
      ZoomToPage();
      break;
    case 1:
      ZoomActual();
      break;
    default:
      SetZoomPercent(ZoomPercent());
  }
}

// The result tells whether the cover was resized, not whether the count was taken: the count has
// already been passed on when a later test returns false.
bool TDocument::SetPageCount(int count, IProgressGauge* gauge, bool relayout) {
  if (GetPageCount() == 0) return false;
  // The last page carries out the change, and a count of 0 is raised to 1. This has to come before
  // the cover is resized, because GrownCoverWidth counts the editable pages anew.
  GetPage(GetPageCount() - 1)->SetAlbumPageCount(count == 0 ? 1 : count, gauge, relayout);
  if (FCoverGrowthBasePages <= 0 || FCoverGrowthExtraPerPage <= 0 || !GetPage(0)->IsCover())
    return false;
  auto* cover = dynamic_cast<TDoubleTapa*>(GetPage(0));
  if (!cover) return false;
  cover->ResizeCover(cover->DocLeft(), cover->DocTop(), GrownCoverWidth(), cover->DocHeight());
  cover->SetModified(true);
  if (relayout) cover->UpdateThumbnail();
  return true;
}

// With 20 base pages, 0.5 extra per page and a base width of 400, 30 editable pages give (30 - 20)
// * 0.5 + 400 = 405. Below the base the difference is negative: 16 pages give 398.
float TDocument::GrownCoverWidth() const {
  return static_cast<float>(GetEditablePageCount() - FCoverGrowthBasePages) *
             FCoverGrowthExtraPerPage +
         FCoverGrowthBaseWidth;
}

// Stores the values only; the cover changes at the next SetPageCount. A base or an extra of zero
// or less turns the growth off there.
void TDocument::SetCoverGrowth(int basePages, float extraPerPage, float baseWidth) {
  FCoverGrowthBasePages = basePages;
  FCoverGrowthExtraPerPage = extraPerPage;
  FCoverGrowthBaseWidth = baseWidth;
}

// The position is remembered even when the pages are left alone, as in a bulk update or without a
// current page. RebuildPageNumbers applies the remembered value later.
void TDocument::SetShowPageNumbers(uint8_t position) {
  FPageNumberPosition = position;
  if (!GetCurrentPage() || FBulkUpdate) return;
  for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->SetShowPageNumbers(position);
}

// Only the last page carries the barcode. The record is kept in the document even when that page
// is not touched.
void TDocument::SetPageBarcode(const TBarcodeRecord& values) {
  FPageBarcode = values;
  if (!GetCurrentPage() || FBulkUpdate) return;
  GetPage(GetPageCount() - 1)->SetBarcode(values);
}

void TDocument::SetViewAlert(bool value) {
  if (FViewAlert == value) return;
  FViewAlert = value;
  for (int i = 0; i < GetPageCount(); ++i) GetPage(i)->SetPhotoFrameFlag(value);
}

void TDocument::CopyBackgroundToPages(bool onlyEmpty) {
  TPage* current = GetCurrentPage();
  if (!current || current->Background().IsEmpty()) return;
  engine::TdtpBitmapResource& source = current->Background();
  // Access is held while the source bitmap is read and must be given back on both ways out, hence
  // the catch that ends it and throws again. A null bitmap ends the loop before its first pass.
  source.BeginAccess();
  try {
    const platform::TBitmap32* bitmap = source.GetBitmap();
    for (int i = 0; bitmap && i < GetPageCount(); ++i) {
      TPage& page = *GetPage(i);
      if (&page == current || (onlyEmpty && !page.Background().IsEmpty())) continue;
      page.Background().LoadFromBitmap(bitmap, ".hck");
    }
  } catch (...) {
    source.EndAccess();
    throw;
  }
  source.EndAccess();
}

// The body lives in this source file, so only code here can instantiate it. The visitor gets
// shapes it may change although the method is const, but it must not add or delete any, since the
// loops go by index.
template <typename Visit>
void TDocument::ForEachShape(Visit visit) const {
  for (int i = 0; i < GetPageCount(); ++i) {
    TPage& page = *GetPage(i);
    for (int j = 0; j < page.GetShapeCount(); ++j) visit(*page.GetShapes(j));
  }
}

// Counts classes derived from TBitmapShape too, and keeps the result in FPhotoFrameCount, which is
// why it is not const.
int TDocument::CountPhotoFrames() {
  int count = 0;
  ForEachShape([&](engine::TdtpShape& shape) {
    if (dynamic_cast<TBitmapShape*>(&shape)) ++count;
  });
  FPhotoFrameCount = count;
  return count;
}

// The typeid test takes exactly TBitmapShape and no derived class. The result therefore need not
// cover the same shapes as CountPhotoFrames, and subtracting one from the other does not give the
// filled frames.
int TDocument::CountEmptyPhotoFrames() const {
  int count = 0;
  ForEachShape([&](engine::TdtpShape& shape) {
    if (typeid(shape) == typeid(TBitmapShape) && static_cast<TBitmapShape&>(shape).GetEmpty())
      ++count;
  });
  return count;
}

void TDocument::CollectPagesWithEmptyFrames(std::vector<TPage*>& list) const {
  list.clear();
  for (int i = 0; i < GetPageCount(); ++i)
    if (GetPage(i)->CountEmptyPhotoFrames() > 0) list.push_back(GetPage(i));
}

// Appends to the list, where CollectPagesWithEmptyFrames clears it first; the result says whether
// this call added something. A memo must both differ from its source text and overflow to be
// listed.
bool TDocument::CollectChangedMemos(std::vector<TMemoShape*>& list) const {
  const size_t before = list.size();
  ForEachShape([&](engine::TdtpShape& shape) {
    if (typeid(shape) != typeid(TMemoShape)) return;
    auto& memo = static_cast<TMemoShape&>(shape);
    if (memo.Text() != memo.SrcContent() && memo.TextOverflows()) list.push_back(&memo);
  });
  return list.size() > before;
}

// Empties frames of exactly the class TBitmapShape, so derived kinds keep their content, unlike in
// DeleteAlbumPage.
void TDocument::ClearAllPhotoFrames() {
  for (int i = GetPageCount() - 1; i >= 0; --i) {
    TPage& page = *GetPage(i);
    for (int j = page.GetShapeCount() - 1; j >= 0; --j) {
      engine::TdtpShape* shape = page.GetShapes(j);
      if (typeid(*shape) == typeid(TBitmapShape)) static_cast<TBitmapShape*>(shape)->ClearContent();
    }
  }
}

void TDocument::NotifyPhotoChanged(engine::TdtpShape* /*frame*/) {
  if (OnPhotoChanged) OnPhotoChanged(this);
}

}  // namespace album
