/*
 * Fills a document from a list of plans, one for each editable side of the pages after the first.
 * Fill sizes and clears the pages, imports the background and announces the planned files, then
 * works page by page. FNextPlan is the cursor through the plans, so the order of pages and sides
 * decides which plan lands where. For each side a template or the grid supplies the frames and
 * PlacePhotos loads them; FGridCells carries the side's grid cells to FitToPhoto.
 */
#include "album/filling/auto_fill.h"

#include <algorithm>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/filling/pag.h"
#include "album/filling/plan_grid.h"
#include "album/filling/plan_template.h"
#include "album/shapes/bitmap_shape.h"

namespace album {

TAutoFill::TAutoFill(TDocument& document, const TAutoFillOptions& options)
    : TPlanFilling(document, options) {}

void TAutoFill::Fill() {
  // The page count comes first, because clearing, PlannedFiles and filling all walk the pages that
  // exist.
  FDocument.SetPageCount(FOptions.PageCount, nullptr, false);
  DropPageNumbers();
  FDocument.SetBulkUpdate(true);
  // Page 0 is neither cleared nor filled; it only takes part in the memo text at the end.
  for (int i = 1; i < FDocument.GetPageCount(); ++i) ClearPageForAutoFill(*FDocument.GetPage(i));
  PrepareBackground();
  if (FOptions.ImportAhead && FOptions.PlacePhotos)
    FOptions.ImportAhead(PlannedFiles(), !FOptions.NoConversion);
  for (int i = 1; i < FDocument.GetPageCount(); ++i) FillPage(i);
  for (int i = 0; i < FDocument.GetPageCount(); ++i)
    SetAutomaticMemoText(*FDocument.GetPage(i), FOptions.MemoText);
}

// Imports the background picture once and keeps its working path and size, which FillPage then
// hands to each page. For a plain colour both stay as they are.
void TAutoFill::PrepareBackground() {
  if (FOptions.BackgroundIsColor) return;
  const TDocument::TImportedImage image =
      FDocument.ImportImageFile(FOptions.BackgroundFile, true, false);
  if (!image.ErrorText.empty()) throw EAlbumError(kBackgroundCopyError + image.ErrorText);
  FBackgroundFile = image.WorkingPath;
  FBackgroundSize = {image.SourceWidth, image.SourceHeight};
}

// Foretells what FillPage will load: each editable side takes one plan, so the first plans, as
// many as there are editable sides, supply the files. With 12 sides and 10 plans the files of 10
// plans are listed. The choice between FileName and FileName2 must match the one in PlacePhotos,
// or other files would be announced than are loaded.
std::vector<std::string> TAutoFill::PlannedFiles() const {
  size_t plans = 0;
  for (int i = 1; i < FDocument.GetPageCount(); ++i) {
    const TPage& page = *FDocument.GetPage(i);
    for (int j = 0; j < page.GetLogicPagesCnt(); ++j) plans += page.GetLogicPage(j).Editable();
  }
  std::vector<std::string> files;
  for (size_t p = 0; p < std::min(plans, FOptions.Plans.size()); ++p)
    for (int k = 0; k < FOptions.Plans[p]->GetImapagCount(); ++k) {
      const Timapag& record = FOptions.Plans[p]->GetImapag(k);
      files.push_back(FOptions.NoConversion ? record.FileName : record.FileName2);
    }
  return files;
}

void TAutoFill::FillPage(int index) {
  if (FOptions.Progress) FOptions.Progress(index, FDocument.GetPageCount());
  TPage& page = *FDocument.GetPage(index);
  SetPageBackground(page, FBackgroundFile, FBackgroundSize);
  for (int j = 0; j < page.GetLogicPagesCnt(); ++j)
    if (page.GetLogicPage(j).Editable()) FillLogicPage(page, j);
  FinishPage(page);
}

TPag& TAutoFill::NextPlan() {
  // Raised when there are more editable sides than plans; surplus plans are simply left over.
  if (FNextPlan >= FOptions.Plans.size()) throw EAlbumError(kPlansExhausted);
  return *FOptions.Plans[FNextPlan++];
}

// A first side's plan that is followed by an empty one (not the last plan) is laid over the
// whole spread.
bool TAutoFill::SpansSpread(int logicPage) const {
  // NextPlan has already moved the cursor, so this is the plan after the one being laid. With 10
  // plans and plan 3 in hand, next is 4 and plan 4 must be empty; an empty plan 9 does not count,
  // as 9 + 1 is not below 10.
  const size_t next = FNextPlan;
  return logicPage == 0 && next + 1 < FOptions.Plans.size() &&
         FOptions.Plans[next]->GetImapagCount() == 0;
}

void TAutoFill::FillLogicPage(TPage& page, int logicPage) {
  // The plan is taken before the early return, so that an empty plan still uses up its side and
  // later plans keep their places.
  const TPag& plan = NextPlan();
  if (!FOptions.PlacePhotos || plan.GetImapagCount() == 0) return;
  std::vector<TBitmapShape*> frames;
  // Cells of the previous side must go: with a template the list stays empty, and FitToPhoto then
  // leaves the template's frames alone.
  FGridCells.clear();
  std::unique_ptr<IPlanTemplate> chosen =
      RequestPlanTemplate(plan.GetImapagCount(), plan.GetPortraitCount(), SpansSpread(logicPage));
  // Without a template for this number of photos and portraits, the grid makes one cell per photo.
  if (chosen)
    chosen->ApplyToPage(page, logicPage == 0, frames);
  else
    CreatePlanFrames(page, logicPage, plan.GetImapagCount(), frames);
  PlacePhotos(plan, frames);
}

void TAutoFill::CreatePlanFrames(TPage& page, int logicPage, int count,
                                 std::vector<TBitmapShape*>& frames) {
  // The frame is added to the page first; if PlaceGridFrame returns false, it is kept out of both
  // lists and gets no photo from this plan.
  for (const platform::TFloatRect& cell : TPlanGrid::Cells(count, LogicPageBounds(page, logicPage)))
    if (TBitmapShape& frame = AddPhotoFrame(page); PlaceGridFrame(page, frame, cell)) {
      frames.push_back(&frame);
      FGridCells.emplace_back(&frame, cell);
    }
}

void TAutoFill::PlacePhotos(const TPag& plan, const std::vector<TBitmapShape*>& frames) {
  for (int k = 0; k < plan.GetImapagCount(); ++k) {
    Timapag& record = plan.GetImapag(k);
    // The rotation counts in the orientation, so the photo is matched to a frame as it will be
    // shown.
    const bool landscape = ShowsLandscape(record.Width, record.Height, record.Rotation);
    // A frame of the same orientation is preferred, then any empty one. Loading fills the frame,
    // which takes it out of the search for the next photo.
    TBitmapShape* frame = FindEmptyFrameByOrientation(frames, landscape);
    if (!frame) frame = FindEmptyFrame(frames);
    if (!frame) throw EAlbumError(kNoEmptyFrame);
    const std::string& file = FOptions.NoConversion ? record.FileName : record.FileName2;
    FDocument.LoadPhotoIntoFrame(*frame, file, FOptions.NoConversion, record.Rotation);
    // Fitting has to follow the load, since it skips empty frames and needs the photo's size.
    if (FOptions.FitWholePhoto) FitToPhoto(*frame);
    AddFrameBorder(*frame, kFrameBorderWidth);
    // The record keeps a plain pointer to the frame that shows its photo, and is written to even
    // though the plan is passed as const.
    record.Frame = frame;
  }
}

// The grid's frames are placeholders while the album is filled: only the photo, turned as it is
// shown, gives the shape.
void TAutoFill::FitToPhoto(TBitmapShape& frame) const {
  for (const auto& [gridFrame, cell] : FGridCells) {
    // A frame that did not come from the grid matches no cell, so its bounds and crop stay as the
    // template set them.
    if (gridFrame != &frame || frame.GetEmpty()) continue;
    const platform::TFloatRect rect =
        TPlanGrid::FitPicture(cell, frame.SrcWidth(), frame.SrcHeight());
    frame.SetDocBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
    // The photo fits the frame whole.
    frame.SetCropOrigin(0, 0);
  }
}

}  // namespace album
