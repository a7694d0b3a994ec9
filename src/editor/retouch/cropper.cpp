/*
 * Keeps a selection rectangle, its dashed border bitmap and the eight handles that resize it. A
 * handle drag or a new side length goes through RebuildBorder, which resizes the bitmap, takes an
 * animation step and then raises OnChange; a move raises only OnControlsChanged. The timer takes
 * the same step, repainting the dashes at a phase shared by all selections.
 */
#include "editor/retouch/cropper.h"

#include "platform/delphi_math.h"

namespace editor {
namespace {

// Which edge a handle drags on one axis; its point lies on that edge, or midway for none.
enum class TEdge { None, Near, Far };

struct THandleKind {
  TEdge Horizontal;
  TEdge Vertical;
  int16_t Cursor;
};

// Numbered row by row: 0 to 2 along the top, 3 and 4 at the middle of the left and right sides, 5
// to 7 along the bottom. HandleRect, HandleCursor and Resize index this table unchecked, so a
// number must lie in 0 to 7.
constexpr THandleKind kHandles[TCropper::kHandleCount] = {
    {TEdge::Near, TEdge::Near, engine::crSizeNWSE}, {TEdge::None, TEdge::Near, engine::crSizeNS},
    {TEdge::Far, TEdge::Near, engine::crSizeNESW},  {TEdge::Near, TEdge::None, engine::crSizeWE},
    {TEdge::Far, TEdge::None, engine::crSizeWE},    {TEdge::Near, TEdge::Far, engine::crSizeNESW},
    {TEdge::None, TEdge::Far, engine::crSizeNS},    {TEdge::Far, TEdge::Far, engine::crSizeNWSE},
};

// Overflow wraps to 0, and as 2^32 is a multiple of the 8-pixel pattern the dashes run on
// unbroken.
uint32_t gPhase = 0;

int Side(int value) { return value <= TCropper::kMinSide - 1 ? TCropper::kMinSide : value; }

int PointOn(TEdge edge, int start, int length) {
  if (edge == TEdge::Near) return start;
  if (edge == TEdge::Far) return start + length;
  return start + length / 2;
}

// Moves one axis of the span [start, start + length) by delta at the dragged edge.
void DragEdge(TEdge edge, int delta, int& start, int& length) {
  if (edge == TEdge::Near) {
    start += delta;
    length = Side(length - delta);
  } else if (edge == TEdge::Far) {
    length = Side(length + delta);
  }
}

platform::TColor32 DashColour(uint32_t position) {
  return position % 8 > 2 ? platform::clWhite32 : platform::clBlack32;
}

}  // namespace

TCropper::TCropper(int size, bool showHandles)
    : FBounds{0, 0, size,
              static_cast<int>(
                  platform::DelphiRound(static_cast<double>(size) / kAspectWidth * kAspectHeight))},
      FHandlesVisible(showHandles),
      FTimer(platform::CreateTimer()) {
  // This ends in AnimationStep, which enables the timer; no event is connected yet, so nobody is
  // told.
  RebuildBorder();
  FTimer->SetInterval(kAnimationInterval);
  FTimer->OnTimer = [this] { AnimationStep(); };
}

void TCropper::SetPosition(int left, int top) {
  FBounds = {left, top, left + Width(), top + Height()};
  // The border depends on the size alone, so it is not rebuilt and OnChange stays silent: an owner
  // that draws by position must redraw after this call itself.
  ControlsChanged();
}

void TCropper::SetWidth(int width) {
  FBounds.Right = FBounds.Left + Side(width);
  RebuildBorder();
}

void TCropper::SetHeight(int height) {
  FBounds.Bottom = FBounds.Top + Side(height);
  RebuildBorder();
}

// For bounds of 146 x 97 at (0, 0), handle 1 has its point at (73, 0) and gets the square from
// (69, -4) to (77, 4).
platform::TRect TCropper::HandleRect(int number) const {
  const THandleKind& kind = kHandles[number];
  const int x = PointOn(kind.Horizontal, Left(), Width()) - kHandleSize / 2;
  const int y = PointOn(kind.Vertical, Top(), Height()) - kHandleSize / 2;
  return {x, y, x + kHandleSize, y + kHandleSize};
}

int16_t TCropper::HandleCursor(int number) { return kHandles[number].Cursor; }

uint32_t TCropper::Phase() { return gPhase; }

void TCropper::AnimationStep() {
  // The timer is off while the window's hook runs, so a tick cannot start a second step inside
  // this one.
  FTimer->SetEnabled(false);
  PaintDashes();
  ++gPhase;
  ControlsChanged();
  FTimer->SetEnabled(true);
}

void TCropper::BodyMouseDown(engine::TMouseButton button, engine::TShiftState shift, int x, int y) {
  if (OnBodyMouseDown) OnBodyMouseDown(*this, button, shift, x, y);
}

void TCropper::BodyMouseMove(engine::TShiftState shift, int x, int y) {
  if (OnBodyMouseMove) OnBodyMouseMove(*this, shift, x, y);
}

void TCropper::HandleMouseDown(int /*number*/, int x, int y) { FPress = {x, y}; }

void TCropper::HandleMouseMove(int number, engine::TShiftState shift, int x, int y) {
  if (shift != engine::ssLeft) return;
  if (OnBeginChange) OnBeginChange();
  FUpdating = true;
  // The travel is counted from the press in the handle's own pixels. FPress is not moved on: once
  // the window has placed the handle at its new HandleRect, the pointer is back near the press
  // point and only further travel counts.
  Resize(x - FPress.X, y - FPress.Y, number);
  FUpdating = false;
  // Must come after FUpdating is cleared, as RebuildBorder does nothing while it is set.
  RebuildBorder();
  if (OnEndChange) OnEndChange();
}

void TCropper::Resize(int dx, int dy, int number) {
  const THandleKind& kind = kHandles[number];
  int left = Left(), top = Top(), width = Width(), height = Height();
  DragEdge(kind.Vertical, dy, top, height);
  DragEdge(kind.Horizontal, dx, left, width);
  FBounds = {left, top, left + width, top + height};
}

void TCropper::RebuildBorder() {
  if (FUpdating) return;
  FBorder.SetSize(Width(), Height());  // new pixels are 0: transparent inside
  AnimationStep();
  if (OnChange) OnChange();
}

// Top and bottom rows by x + phase, then the left and right columns by y + phase: dashes of
// three black pixels and five white ones.
void TCropper::PaintDashes() {
  const int width = FBorder.Width(), height = FBorder.Height();
  for (int x = 0; x < width; ++x) {
    const platform::TColor32 colour = DashColour(static_cast<uint32_t>(x) + gPhase);
    FBorder.SetPixel(x, 0, colour);
    FBorder.SetPixel(x, height - 1, colour);
  }
  for (int y = 0; y < height; ++y) {
    const platform::TColor32 colour = DashColour(static_cast<uint32_t>(y) + gPhase);
    FBorder.SetPixel(0, y, colour);
    FBorder.SetPixel(width - 1, y, colour);
  }
}

void TCropper::ControlsChanged() const {
  if (!FUpdating && OnControlsChanged) OnControlsChanged();
}

}  // namespace editor
