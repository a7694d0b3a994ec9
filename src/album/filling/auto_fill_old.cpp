/*
 * Runs the older filling as one pass over the album, called through TPlanFilling::Run, which
 * restores the document's switches afterwards. Fill sizes and prepares the pages, builds the
 * cover, then walks the pages in order. Each editable half takes the next plan, gets its frames
 * and may then get a template. FNextPlan links these steps: NextPlan advances it and ApplyTemplate
 * counts back from it, so a template has to be applied before another plan is taken.
 */
#include "album/filling/auto_fill_old.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "album/document/document.h"
#include "album/filling/pag.h"
#include "album/filling/plan_grid.h"
#include "album/filling/plan_template.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"

namespace album {

namespace {

// A cover of one side shows the back cover's photos on that side too.
const TLogicPage& CoverSide(const TPage& cover, int side) {
  // The cover needs at least one logical page: with a single one, sides 0 and 1 both give index 0.
  return cover.GetLogicPage(std::min(side, cover.GetLogicPagesCnt() - 1));
}

}  // namespace

TAutoFillOld::TAutoFillOld(TDocument& document, const TAutoFillOptions& options)
    : TPlanFilling(document, options) {}

// Only the last extension is dropped: "sets/two.v2.tpl" gives "sets/.thumbs/two.v2.jpg".
std::string TAutoFillOld::TemplateThumbnail(const std::string& templateFile) {
  const std::filesystem::path file(templateFile);
  return (file.parent_path() / ".thumbs" / (file.stem().string() + ".jpg")).string();
}

// The automatic page update and the bulk switch changed here are put back by Run, also after an
// exception. Page numbers are turned off on each page first; FinishPage turns them on again, which
// the cover does not reach.
void TAutoFillOld::Fill() {
  FDocument.SetAutoPageUpdate(false);
  FDocument.SetPageCount(FOptions.PageCount, nullptr, true);
  for (int i = FDocument.GetPageCount() - 1; i >= 0; --i)
    FDocument.GetPage(i)->PrepareForAutoFill(FOptions.TitleText);
  DropPageNumbers();
  FDocument.SetBulkUpdate(true);
  if (FDocument.GetPageCount() > 0 && FDocument.GetPage(0)->IsCover())
    FillCover(*FDocument.GetPage(0));
  for (int i = 0; i < FDocument.GetPageCount(); ++i) FillPage(i);
}

// ApplyTemplate moves the current page as it goes, so a filling that went through ends on the
// first page.
void TAutoFillOld::Finish() {
  if (FDocument.GetPageCount() > 0) FDocument.SetCurrentPage(0);
}

// A missing or null first plan still leaves the cover with its title.
void TAutoFillOld::FillCover(TPage& cover) {
  cover.PrepareForAutoFill(FOptions.TitleText);
  if (!FOptions.CoverPlans.empty() && FOptions.CoverPlans.front())
    for (int k = 0; k < FOptions.CoverPlans.front()->GetImapagCount(); ++k)
      PlaceCoverPhoto(cover, FOptions.CoverPlans.front()->GetImapag(k));
  AddCoverTitle(cover);
}

// A record without a source counts as front. On a side 200 wide and 300 high the front frame is
// 100 by 150, starting 50 from the left and 45 from the top, so it ends at 195, above the title at
// 210. Photos of the same side get the same bounds.
void TAutoFillOld::PlaceCoverPhoto(TPage& cover, const Timapag& record) {
  const bool back = record.Source && record.Source->IsBackCover();
  const TLogicPage& side = CoverSide(cover, back ? 0 : 1);
  const float L = side.Left(), W = side.Width(), H = side.Height();
  const float T = cover.GetMarginTop() + side.Top();
  TBitmapShape& frame = NewPlanPhotoFrame(cover, record.FileName, record.Rotation);
  if (back)
    frame.SetDocBounds(L + W / 4, T + H / 2, W / 2, H / 4);
  else
    frame.SetDocBounds(L + W / 4, T + H / 4 - H / 10, W / 2, H / 2);
  frame.SetFixedParams(false);
}

void TAutoFillOld::AddCoverTitle(TPage& cover) {
  const TLogicPage& side = CoverSide(cover, 1);
  const float L = side.Left(), W = side.Width(), H = side.Height();
  const float T = cover.GetMarginTop() + side.Top();
  std::unique_ptr<TMemoShape> created = FDocument.CreateMemoShape();
  // The reference is taken before the move, since the page owns the box from then on.
  TMemoShape& title = *created;
  cover.AddShape(std::move(created));
  title.SetDocBounds(L + W / 5, T + 0.7f * H, W * 3 / 5, H * 2 / 15);
  title.SetText(FOptions.TitleText);
  title.SetAlignment(engine::TdtpTextBaseShape::taCenter);
  // Needs the bounds set above: a box 40 high gives a font height of 16.
  title.SetFontHeight(kTitleFontRatio * title.DocHeight());
}

void TAutoFillOld::FillPage(int index) {
  TPage& page = *FDocument.GetPage(index);
  if (page.IsCover()) {
    page.BringFixedShapesToFront();
    return;
  }
  SetPageBackground(page, FOptions.BackgroundFile, {1, 1});
  for (int j = 0; j < page.GetLogicPagesCnt(); ++j) {
    // A half that is not editable uses up no plan.
    if (!page.GetLogicPage(j).Editable()) continue;
    LayoutPlanOnLogicalPage(page, j, NextPlan());
    if (FOptions.UseTemplates) ApplyTemplate(index, j);
    if (FOptions.Progress) FOptions.Progress(index, FDocument.GetPageCount());
  }
  // Comes after both halves, so that shadows and thumbnail take in all their frames.
  FinishPage(page);
}

const TPag* TAutoFillOld::NextPlan() {
  if (FNextPlan >= FOptions.Plans.size()) {
    // Counting on past the end keeps ApplyTemplate's look back right. With 3 plans and a spread
    // that got the third and none, FNextPlan is 4: two back is the third plan, one back is null
    // instead of a plan already used.
    ++FNextPlan;
    return nullptr;
  }
  return FOptions.Plans[FNextPlan++];
}

void TAutoFillOld::LayoutPlanOnLogicalPage(TPage& page, int logicPage, const TPag* plan) {
  const platform::TFloatRect bounds = LogicPageBounds(page, logicPage);
  if (!plan) {
    // Out of plans: two empty frames, one over each half.
    const float half = bounds.Height() / 2;
    // With a top of 0 and a height of 297 the frames run from 0 to 148.5 and from 149 to 297.5,
    // equally high.
    const float lowerTop = std::round(bounds.Top + half);
    PlaceGridFrame(page, AddPhotoFrame(page),
                   {bounds.Left, bounds.Top, bounds.Right, bounds.Top + half});
    PlaceGridFrame(page, AddPhotoFrame(page),
                   {bounds.Left, lowerTop, bounds.Right, lowerTop + half});
    return;
  }
  const std::vector<platform::TFloatRect> cells = TPlanGrid::Cells(plan->GetImapagCount(), bounds);
  for (int i = 0; i < plan->GetImapagCount(); ++i) {
    const Timapag& record = plan->GetImapag(i);
    // The photo is loaded before the frame is placed, because PlaceGridFrame reads the picture's
    // size for fitting and cropping.
    TBitmapShape& frame = NewPlanPhotoFrame(page, record.FileName, record.Rotation);
    // On false the frame has been taken off the page and must not be touched again.
    if (PlaceGridFrame(page, frame, cells[i])) AddFrameBorder(frame, kFrameBorderWidth);
  }
}

TBitmapShape& TAutoFillOld::NewPlanPhotoFrame(TPage& page, const std::string& file, int rotation) {
  TBitmapShape& frame = AddPhotoFrame(page);
  FDocument.LoadPhotoIntoFrame(frame, file, FOptions.NoConversion, rotation);
  return frame;
}

TAutoFillOld::TTemplateCounts TAutoFillOld::CountsOf(
    std::initializer_list<const TPag*> plans) const {
  TTemplateCounts counts;
  for (const TPag* plan : plans) {
    if (!plan) continue;
    counts.Photos += plan->GetImapagCount();
    counts.Portraits += plan->GetPortraitCount();
  }
  return counts;
}

// A spread whose halves are both editable takes one template over both, once its second half
// is laid out; a spread of one editable half, and a single page, take one for that half.
void TAutoFillOld::ApplyTemplate(int pageIndex, int logicPage) {
  TPage& page = *FDocument.GetPage(pageIndex);
  const bool spread = !page.IsSinglePage();
  auto planAt = [this](size_t back) {
    return FNextPlan >= back && FNextPlan - back < FOptions.Plans.size()
               ? FOptions.Plans[FNextPlan - back]
               : nullptr;
  };
  // The drop point as a share of the page width: the middle of a single page, or the middle of a
  // half on a spread. A spread 400 wide is hit at 100 for its left half or for both, at 300 for
  // its right half.
  float across = 0.5f;
  TTemplateCounts counts = CountsOf({planAt(1)});
  if (spread && page.AllLogicPagesEditable()) {
    if (logicPage != 1) return;
    counts = CountsOf({planAt(2), planAt(1)});
    across = 0.25f;
  } else if (spread) {
    across = logicPage == 1 ? 0.75f : 0.25f;
  }
  // A plan without photos places nothing, not even a template.
  if (counts.Photos == 0) return;
  // Returning before this point leaves the template file lists as they were, as only
  // ChooseTemplate changes them.
  FDocument.SetCurrentPage(pageIndex);
  std::unique_ptr<IPlanTemplate> chosen = ChooseTemplate(spread, counts);
  if (!chosen) return;
  // In the page's own units, as its shapes are.
  const platform::TFloatPoint target =
      FDocument.DocToClient({page.DocWidth() * across, page.DocHeight() / 2});
  chosen->SetDropPosition({static_cast<int>(target.X), static_cast<int>(target.Y)});
  chosen->SetThumbnailFile(TemplateThumbnail(chosen->FileName()));
  chosen->ApplyAsDrop();
}

// The next file of the matching list first, then a template for the plan's counts; the list
// records what was used, an empty entry for none.
std::unique_ptr<IPlanTemplate> TAutoFillOld::ChooseTemplate(bool spread,
                                                            const TTemplateCounts& counts) {
  std::vector<std::string>* files =
      spread ? FOptions.SpreadTemplateFiles : FOptions.SingleTemplateFiles;
  std::unique_ptr<IPlanTemplate> chosen;
  if (!FOptions.SkipTemplateFiles && FDocument.OnTemplateFileRequest && files && !files->empty()) {
    // Copied, because the erase destroys the entry.
    const std::string file = files->front();
    files->erase(files->begin());
    if (!file.empty()) FDocument.OnTemplateFileRequest(file, chosen);
  }
  if (!chosen) chosen = RequestPlanTemplate(counts.Photos, counts.Portraits, spread);
  // With files a and b, using a leaves b, a. If a yields nothing and the plan request gives c, the
  // list becomes b, c. When the file step is skipped nothing is taken from the front, yet the
  // result is still appended.
  if (files) files->push_back(chosen ? chosen->FileName() : std::string());
  return chosen;
}

}  // namespace album
