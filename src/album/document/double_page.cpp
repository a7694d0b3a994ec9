/*
 * Divides one physical page across its longer side and keeps logical pages, backgrounds, shapes
 * and the drawn fold in line with that division. The direction is worked out from the page size at
 * each use, a square counting as top and bottom, so the layout methods must run again after a
 * change of size. FActiveHalf links the template and clearing steps: it is set before a template
 * is pumped in and decides which shapes ClearShapes removes. Shapes are carried over as empty
 * twins, and RenderHalves finally crops a rendered spread to one half.
 */
#include "album/document/double_page.h"

#include <algorithm>
#include <vector>

#include "album/shapes/background.h"
#include "album/shapes/shared.h"
#include "platform/delphi_math.h"

namespace album {
namespace {

float Rounded(float value) { return static_cast<float>(platform::DelphiRound(value)); }

// The fold's stipple: four white pixels, three black.
const std::vector<platform::TColor32> kFoldStipple = {
    platform::clWhite32, platform::clWhite32, platform::clWhite32, platform::clWhite32,
    platform::clBlack32, platform::clBlack32, platform::clBlack32};

// The part of bitmap inside rect becomes the whole bitmap.
void CropTo(platform::TBitmap32& bitmap, const platform::TRect& rect) {
  // The right and bottom edges are exclusive, and the rectangle must lie within the bitmap, since
  // rows are copied without a check. Swapping the pixels at the end avoids a second copy.
  platform::TBitmap32 kept(rect.Right - rect.Left, rect.Bottom - rect.Top);
  for (int y = rect.Top; y < rect.Bottom; ++y)
    std::copy_n(bitmap.PixelPtr(rect.Left, y), kept.Width(), kept.ScanLine(y - rect.Top));
  bitmap.SwapPixels(kept);
}

}  // namespace

TDoublePage::TDoublePage(bool splitBackground) : TPage(2), FSplitBackground(splitBackground) {}

// A page of 420 x 297 and one of 297 x 420 both give 210.
float TDoublePage::GetHalfSize() const { return (IsLandscape() ? DocWidth() : DocHeight()) / 2; }

void TDoublePage::LayoutLogicPages() {
  if (GetLogicPagesCnt() < 2) return;
  // In the page's own coordinates, as TPage's.
  const float w = DocWidth();
  const float h = DocHeight();
  if (IsLandscape()) {
    GetLogicPage(0).SetBounds(0, 0, w / 2.0f, h);
    GetLogicPage(1).SetBounds(w / 2.0f, 0, w / 2.0f, h);
  } else {
    GetLogicPage(0).SetBounds(0, 0, w, h / 2.0f);
    GetLogicPage(1).SetBounds(0, h / 2.0f, w, h / 2.0f);
  }
}

// `first` swaps the roles of the two backgrounds: when it is true, background 1 takes the first
// half, or the whole spread when there is no split.
void TDoublePage::LayoutBackgrounds(bool first) {
  TBackGround* a = GetBackground(first ? 1 : 0);
  TBackGround* b = GetBackground(first ? 0 : 1);
  const float w = DocWidth();
  const float h = DocHeight();
  if (!FSplitBackground) {
    if (a) a->SetDocBounds(0, 0, w, h);
    if (b) {
      b->SetDocBounds(0, 0, 0, 0);
      b->SetVisible(false);
    }
    return;
  }
  if (a) a->SetDocBounds(0, 0, IsLandscape() ? w / 2 : w, IsLandscape() ? h : h / 2);
  if (b) {
    if (IsLandscape())
      b->SetDocBounds(w / 2, 0, w / 2, h);
    else
      b->SetDocBounds(0, h / 2, w, h / 2);
    // Undoes the hiding done in the unsplit case, so a spread can be switched back to two
    // backgrounds.
    b->SetVisible(true);
  }
}

// Texts are kept. Other shapes belong to the half in which their left or top edge lies, even when
// they reach across the fold: on a spread 420 wide, 209 is in half 0 and 210 in half 1.
bool TDoublePage::CanClearShape(const engine::TdtpShape& shape) const {
  if (IsEngineTextShape(shape)) return false;
  const float half = GetHalfSize();
  if (FActiveHalf == 0) return (IsLandscape() ? shape.DocLeft() : shape.DocTop()) < half;
  if (FActiveHalf == 1) return (IsLandscape() ? shape.DocLeft() : shape.DocTop()) >= half;
  return false;
}

void TDoublePage::ClearShapes() {
  // Goes backwards so that a deletion does not shift the shapes still to be visited.
  for (int i = GetShapeCount() - 1; i >= 0; --i)
    if (CanClearShape(*GetShapes(i))) DeleteShape(i);
  LayoutBackgrounds(false);
}

// A position exactly on the fold selects the first half: with a half size of 210, 210 gives 0 and
// 211 gives 1.
void TDoublePage::SetFoldSide(float position) { FActiveHalf = GetHalfSize() >= position ? 0 : 1; }

float TDoublePage::GetFoldPosition() const { return FActiveHalf == 1 ? GetHalfSize() : 0.0f; }

bool TDoublePage::IsClassNamed(const std::string& name) const {
  return TPage::IsClassNamed(name) || name == TPage::kClassName;
}

// Content is not copied, only angle, place, size and the two fixed flags. The page owns the twin
// after AddShape, so the returned pointer must not be freed by the caller. Null means the shape is
// no IShared or offers no twin.
engine::TdtpShape* TDoublePage::DuplicateShape(engine::TdtpShape& shape) {
  IShared* shared = SharedOf(&shape);
  std::unique_ptr<engine::TdtpShape> made = shared ? shared->CreateEmptyTwin() : nullptr;
  if (!made) return nullptr;
  engine::TdtpShape& twin = *made;
  AddShape(std::move(made));
  twin.ResizeTo(1, 1);
  twin.SetDocAngle(shape.DocAngle());
  twin.MoveTo(shape.DocLeft(), shape.DocTop());
  twin.ResizeTo(shape.DocWidth(), shape.DocHeight());
  IShared& twinShared = *SharedOf(&twin);
  twinShared.SetFixedContent(shared->GetFixedContent());
  twinShared.SetFixedParams(shared->GetFixedParams());
  twin.RefreshAll();
  return &twin;
}

void TDoublePage::EnableHiddenHalf() {
  TLogicPage* hidden = FirstNonEditableLogicPage();
  if (!hidden) return;
  hidden->SetEditable(true);
  SetShowPageNumbers(0);
  // The shapes are listed before the first twin is made. DuplicateShape adds to this same page, so
  // a loop up to the live count would go on to duplicate its own twins.
  std::vector<engine::TdtpShape*> children;
  for (int i = 0; i < GetShapeCount(); ++i) children.push_back(GetShapes(i));
  for (engine::TdtpShape* child : children) {
    if (engine::TdtpShape* twin = DuplicateShape(*child)) {
      // A twin is made at its original's place and then shifted by the start of the hidden half.
      // With that half starting at 210, a left bound of 30 becomes 240.
      twin->SetBoundsLeft(twin->GetBoundsLeft() + hidden->Left());
      twin->SetBoundsTop(twin->GetBoundsTop() + hidden->Top());
    }
  }
}

void TDoublePage::DisableHiddenHalf() {
  int hidden = -1;
  // Turns the pointer from FirstNonEditableLogicPage into an index, the form in which
  // LogicPageOfShape answers.
  for (int i = GetLogicPagesCnt() - 1; i >= 0; --i)
    if (&GetLogicPage(i) == FirstNonEditableLogicPage()) {
      hidden = i;
      break;
    }
  for (int i = GetShapeCount() - 1; i >= 0; --i)
    if (LogicPageOfShape(*GetShapes(i), 0) == hidden) DeleteShape(i);
  UpdateThumbnail();
}

// Shapes already on the spread stay, and the twins are added at the coordinates they had on
// `page`. That must be a different page: with the spread itself, each twin would raise the count
// the loop runs to.
void TDoublePage::CopyLayoutFrom(TPage& page) {
  SetMarginLeft(page.GetMarginLeft());
  SetMarginTop(page.GetMarginTop());
  SetMarginRight(page.GetMarginRight());
  SetMarginBottom(page.GetMarginBottom());
  SetShowPageNumbers(0);
  for (int i = 0; i < page.GetShapeCount(); ++i) DuplicateShape(*page.GetShapes(i));
}

// Mode 0 looks at the right or bottom edge and includes both ends of the half. Other modes look at
// the left or top edge and set no upper limit. Edges are rounded first, so 209.6 counts as 210.
bool TDoublePage::InHalf(const engine::TdtpShape& shape, int half, int mode) const {
  const TLogicPage& page = GetLogicPage(half);
  if (mode == 0) {
    const float edge = Rounded(IsLandscape() ? shape.GetDocRight() : shape.GetDocBottom());
    const float start = IsLandscape() ? page.Left() : page.Top();
    const float extent = IsLandscape() ? page.Width() : page.Height();
    return start <= edge && edge <= start + extent;
  }
  const float edge = Rounded(IsLandscape() ? shape.DocLeft() : shape.DocTop());
  return edge >= (IsLandscape() ? page.Left() : page.Top());
}

int TDoublePage::LogicPageOfShape(const engine::TdtpShape& shape, int mode) const {
  const auto start = [&](int half) {
    return IsLandscape() ? GetLogicPage(half).Left() : GetLogicPage(half).Top();
  };
  // The half that starts later is asked first. In modes other than 0 a left edge of 250 also
  // passes the test of the half starting at 0, so asking in the other order would place it there.
  const int first = start(1) >= start(0) ? 1 : 0;
  if (InHalf(shape, first, mode)) return first;
  if (InHalf(shape, 1 - first, mode)) return 1 - first;
  return -1;
}

void TDoublePage::ApplyTemplate(const std::string& fileName) {
  // Clearing happens once, before both passes, so the second cannot remove what the first has
  // placed. FActiveHalf must be set before each pass and remains 1 afterwards.
  ClearForTemplate();
  FActiveHalf = 0;
  PumpTemplate(fileName);
  FActiveHalf = 1;
  PumpTemplate(fileName);
}

void TDoublePage::PaintForeground(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  TPage::PaintForeground(bitmap, info);
  // Drawn after the base class's foreground so that the fold line lies on top of it.
  PaintFold(bitmap);
}

void TDoublePage::PaintFold(platform::TBitmap32& bitmap) const {
  const int left = GetDeviceLeft(), top = GetDeviceTop();
  const int right = GetDeviceRight(), bottom = GetDeviceBottom();
  bitmap.SetStipple(kFoldStipple);
  bitmap.SetStippleStep(1);
  // Restarting the counter makes the dashes begin at the same point in each paint.
  bitmap.SetStippleCounter(0);
  if (IsLandscape()) {
    const float x = static_cast<float>(left + (right - left) / 2);
    bitmap.LineFSP(x, static_cast<float>(top), x, static_cast<float>(bottom));
  } else {
    const float y = static_cast<float>(top + (bottom - top) / 2);
    bitmap.LineFSP(static_cast<float>(left), y, static_cast<float>(right), y);
  }
}

// If both halves are virtual covers, the first one decides: it stays when covers are kept and goes
// otherwise. A non-editable half is considered only when neither half is a virtual cover.
int TDoublePage::DroppedHalf(bool keepVirtualCover) const {
  const bool first = GetLogicPage(0).GetVirtualCover();
  const bool second = GetLogicPage(1).GetVirtualCover();
  if (first && keepVirtualCover) return 1;
  if ((first && !keepVirtualCover) || (second && keepVirtualCover)) return 0;
  if (second) return 1;
  const TLogicPage* hidden = FirstNonEditableLogicPage();
  if (!hidden) return -1;
  return hidden == &GetLogicPage(0) ? 0 : 1;
}

void TDoublePage::RenderHalves(platform::TBitmap32& bitmap, bool keepVirtualCover) {
  const int dropped = DroppedHalf(keepVirtualCover);
  if (dropped < 0) return;
  const int w = bitmap.Width(), h = bitmap.Height();
  const bool upright = DocHeight() >= DocWidth();
  // Halves are cut with whole-number division, so both come out the same size: with a height of
  // 301, the first is rows 0 to 149 and the second 150 to 299, and the last row is lost.
  if (dropped == 1)
    CropTo(bitmap, upright ? platform::TRect{0, 0, w, h / 2} : platform::TRect{0, 0, w / 2, h});
  else
    CropTo(bitmap, upright ? platform::TRect{0, h / 2, w, 2 * (h / 2)}
                           : platform::TRect{w / 2, 0, 2 * (w / 2), h});
}

}  // namespace album
