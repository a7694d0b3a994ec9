/*
 * Keeps a floating scroll position over a virtual area and mirrors it into two integer scroll
 * bars. Requests arrive through ScrollBy, in pixels, or ScrollMessage, partly in bar units; both
 * clamp the target, store it, call DoScroll, ask the window to shift its contents and then update
 * the thumb. Changes of bounds or size go through UpdateScrollBars, which recomputes the bar
 * factor, clamps the position and rebuilds both bars. Without a window the position and extent are
 * still kept, but the bars are not rebuilt.
 */
#include "engine/document/virt_scroll_box.h"

#include <algorithm>

#include "engine/pixels/round_int.h"
#include "platform/color.h"

namespace engine {

using platform::TRect;

namespace {

// Widened before multiplying, since the product of two large sides can exceed 32 bits.
int64_t Area(const TRect& r) { return static_cast<int64_t>(r.Width()) * r.Height(); }

// An extent smaller than the client area gives an upper limit of 0, which pins the position to the
// start.
float ClampPosition(float position, float extent, int client) {
  return std::min(std::max(position, 0.0f), std::max(extent - client, 0.0f));
}

}  // namespace

TVirtScrollBox::TVirtScrollBox() : FColor(platform::clAppWorkSpace) {}

// Position and Bar are references, so a write through the returned axis changes the control
// itself.
TVirtScrollBox::TAxis TVirtScrollBox::Axis(TScrollBarKind bar) {
  if (bar == sbHorizontal) return {FHorzPosition, FExtentWidth, FClientWidth, FHorzBar};
  return {FVertPosition, FExtentHeight, FClientHeight, FVertBar};
}

void TVirtScrollBox::SetVirtualBounds(float left, float top, float width, float height) {
  if (FHorzPosition == left && FVertPosition == top && FExtentWidth == width &&
      FExtentHeight == height)
    return;
  FHorzPosition = left;
  FVertPosition = top;
  FExtentWidth = width;
  FExtentHeight = height;
  // May clamp the position just stored and call DoScroll itself, so subclasses can be notified
  // twice for one call. Without a window or with AutoScroll off, the position stays as given.
  UpdateScrollBars();
  DoScroll();
}

void TVirtScrollBox::ScrollBy(int& dx, int& dy) {
  const float x = ClampPosition(FHorzPosition + dx, FExtentWidth, FClientWidth);
  const float y = ClampPosition(FVertPosition + dy, FExtentHeight, FClientHeight);
  // Reports the distance really moved: at 840 in an extent of 1000 with a client width of 150, a
  // dx of 20 stops at 850 and becomes 10.
  dx = RoundInt(x - FHorzPosition);
  dy = RoundInt(y - FVertPosition);
  // A move that rounds to zero on both axes is dropped and the position keeps its old value.
  if (dx == 0 && dy == 0) return;
  FHorzPosition = x;
  FVertPosition = y;
  // Subclasses hear of the new position before the window shifts the picture. The contents move
  // against the scroll direction, hence the minus signs.
  DoScroll();
  if (FWindow) FWindow->ScrollContents(-dx, -dy);
  SyncBarPosition(FHorzBar, FHorzPosition);
  SyncBarPosition(FVertBar, FVertPosition);
}

void TVirtScrollBox::Paint(platform::TBitmap32& target, const TRect& clip) {
  TRect area{0, 0, RoundInt(FExtentWidth), RoundInt(FExtentHeight)};
  area = platform::OffsetRect(area, -RoundInt(FHorzPosition), -RoundInt(FVertPosition));
  // If the virtual area covers less than the clip, the whole clip is filled, including the part
  // the area does cover; a subclass therefore has to draw its content after this call.
  if (Area(platform::IntersectRect(area, clip)) < Area(clip))
    target.FillRectS(clip, platform::ColorToColor32(FColor));
}

void TVirtScrollBox::SetSize(int width, int height, int clientWidth, int clientHeight) {
  FWidth = width;
  FHeight = height;
  FClientWidth = std::max(clientWidth, 0);
  FClientHeight = std::max(clientHeight, 0);
  // Runs even for an unchanged size, so a size message can also refresh the bars after a window
  // was attached, which SetWindow does not do.
  WMSize();
}

void TVirtScrollBox::ScrollMessage(TScrollBarKind bar, TScrollCode code, int pos) {
  if (!FAutoScroll) return;
  TAxis axis = Axis(bar);
  float target;
  switch (code) {
    case scLineUp:
      target = axis.Position - FLineStep;
      break;
    case scLineDown:
      target = axis.Position + FLineStep;
      break;
    case scPageUp:
      target = axis.Position - axis.Client;
      break;
    case scPageDown:
      target = axis.Position + axis.Client;
      break;
    case scTrack:
      // With thumb tracking off, dragging has no effect until scPosition arrives.
      if (!FTrackThumb) return;
      // Back from bar units to pixels: an extent of 60000 has a factor of 0.5, so thumb position
      // 10000 means pixel 20000.
      target = pos / FBarFactor;
      break;
    case scPosition:
      target = pos / FBarFactor;
      break;
    case scTop:
      target = 0;
      break;
    case scBottom:
      target = axis.Extent - axis.Client;
      break;
    default:
      return;
  }
  // The cases above may leave the range, such as scBottom with an extent smaller than the client
  // area; this brings them all back.
  target = ClampPosition(target, axis.Extent, axis.Client);
  const int moved = RoundInt(target - axis.Position);
  if (moved == 0) return;
  axis.Position = target;
  DoScroll();
  if (FWindow) {
    if (bar == sbHorizontal)
      FWindow->ScrollContents(-moved, 0);
    else
      FWindow->ScrollContents(0, -moved);
  }
  SyncBarPosition(axis.Bar, axis.Position);
}

void TVirtScrollBox::UpdateScrollBars() {
  if (!FWindow || !FAutoScroll) return;
  const float largest = std::max(FExtentWidth, FExtentHeight);
  // Both bars share one factor, taken from the larger extent, so a single value converts either
  // thumb position.
  FBarFactor = largest > kMaxBarRange ? kMaxBarRange / largest : 1;
  const float x = std::max(std::min(FHorzPosition, FExtentWidth - FClientWidth), 0.0f);
  const float y = std::max(std::min(FVertPosition, FExtentHeight - FClientHeight), 0.0f);
  if (x != FHorzPosition || y != FVertPosition) {
    FHorzPosition = x;
    FVertPosition = y;
    DoScroll();
    // The correction can follow a change of extent or size, so the whole client area is repainted
    // instead of being shifted.
    Invalidate();
  }
  SetBar(FHorzBar, RoundInt(FExtentWidth * FBarFactor), RoundInt(FClientWidth * FBarFactor),
         RoundInt(FHorzPosition * FBarFactor));
  SetBar(FVertBar, RoundInt(FExtentHeight * FBarFactor), RoundInt(FClientHeight * FBarFactor),
         RoundInt(FVertPosition * FBarFactor));
  ScrollBarsChanged();
}

// An empty range disables the bars, but their Visible flags stay as they were.
void TVirtScrollBox::ResetScrollBars() {
  if (!FWindow) return;
  SetBar(FHorzBar, 0, 0, 0);
  SetBar(FVertBar, 0, 0, 0);
  ScrollBarsChanged();
}

void TVirtScrollBox::Invalidate() {
  if (FWindow) FWindow->Invalidate();
}

void TVirtScrollBox::SetColor(platform::TColor color) {
  if (FColor == color) return;
  FColor = color;
  Invalidate();
}

void TVirtScrollBox::SetAutoScroll(bool value) {
  if (FAutoScroll == value) return;
  FAutoScroll = value;
  if (value) {
    UpdateScrollBars();
    return;
  }
  // The extent survives switching off, so switching on again can rebuild the bars from it.
  ResetScrollBars();
  FHorzPosition = 0;
  FVertPosition = 0;
}

void TVirtScrollBox::SetBorderStyle(TBorderStyle value) {
  if (FBorderStyle == value) return;
  FBorderStyle = value;
  if (FWindow) FWindow->BorderStyleChanged();
}

// Visible is set here but not cleared: a bar shown for an extent of 1000 stays, disabled, when the
// extent shrinks to 100 in a client area of 150.
void TVirtScrollBox::SetBar(TScrollBarState& bar, int max, int page, int position) {
  bar.Min = 0;
  bar.Max = max;
  bar.Page = page;
  bar.Position = position;
  // Disabled rather than hidden once shown, as with the window's disable-when-not-needed mask.
  if (bar.Enabled()) bar.Visible = true;
}

void TVirtScrollBox::SyncBarPosition(TScrollBarState& bar, float position) {
  const int barPosition = RoundInt(position * FBarFactor);
  // With a large extent, several pixels share one bar unit. At a factor of 0.1 a scroll from 0 to
  // 4 pixels leaves the thumb at 0, and the window is not notified.
  if (bar.Position == barPosition) return;
  bar.Position = barPosition;
  ScrollBarsChanged();
}

void TVirtScrollBox::ScrollBarsChanged() {
  if (FWindow) FWindow->ScrollBarsChanged();
}

}  // namespace engine
