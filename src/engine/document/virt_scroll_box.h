#pragma once

#include <cstdint>

#include "engine/document/control_window.h"
#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace engine {

enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
// What a scroll bar asks for, as the window's scroll messages.
enum TScrollCode : uint8_t {
  scLineUp,
  scLineDown,
  scPageUp,
  scPageDown,
  scPosition,
  scTrack,
  scTop,
  scBottom,
  scEndScroll
};

// One scroll bar in bar units (pixels times the bar factor). A bar that was needed once stays
// visible and is disabled while the page covers the whole range.
struct TScrollBarState {
  int Min = 0;
  int Max = 0;
  int Page = 0;
  int Position = 0;
  bool Visible = false;
  bool Enabled() const { return Max - Min > Page; }
};

// A control that scrolls a virtual area of any size (pixels) without child controls: a floating
// scroll position and extent mapped onto its scroll bars, whose range is scaled down to 30000
// units for large extents. Subclasses hear of every change of position through DoScroll. The
// window (IControlWindow) reports its size and scroll-bar requests and shows what Paint draws.
class TVirtScrollBox {
 public:
  static constexpr float kMaxBarRange = 30000;

  TVirtScrollBox();
  virtual ~TVirtScrollBox() = default;
  TVirtScrollBox(const TVirtScrollBox&) = delete;
  TVirtScrollBox& operator=(const TVirtScrollBox&) = delete;

  virtual void SetVirtualBounds(float left, float top, float width, float height);
  // Called after every change of the scroll position.
  virtual void DoScroll() {}
  // Moves by at most (dx, dy) pixels within the extent; both become the rounded distance moved.
  virtual void ScrollBy(int& dx, int& dy);

  // Paints the clip rectangle of the client area onto target (client-sized): here only Color
  // where the virtual area leaves part of clip uncovered.
  virtual void Paint(platform::TBitmap32& target, const platform::TRect& clip);
  // A size message: the window reports the control's and the client area's size.
  void SetSize(int width, int height, int clientWidth, int clientHeight);
  // A scroll-bar message; pos is the thumb position in bar units for scTrack and scPosition.
  void ScrollMessage(TScrollBarKind bar, TScrollCode code, int pos);
  void UpdateScrollBars();
  void ResetScrollBars();

  // nullptr: the window is gone.
  void SetWindow(IControlWindow* window) { FWindow = window; }
  IControlWindow* Window() const { return FWindow; }
  bool WindowExists() const { return FWindow != nullptr; }
  // Repaints the whole client area.
  void Invalidate();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int ClientWidth() const { return FClientWidth; }
  int ClientHeight() const { return FClientHeight; }
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor color);
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  bool TrackThumb() const { return FTrackThumb; }
  void SetTrackThumb(bool value) { FTrackThumb = value; }
  int LineStep() const { return FLineStep; }
  void SetLineStep(int value) { FLineStep = value; }

  float HorzPosition() const { return FHorzPosition; }
  float VertPosition() const { return FVertPosition; }
  float ExtentWidth() const { return FExtentWidth; }
  float ExtentHeight() const { return FExtentHeight; }
  float BarFactor() const { return FBarFactor; }
  const TScrollBarState& HorzScrollBar() const { return FHorzBar; }
  const TScrollBarState& VertScrollBar() const { return FVertBar; }

 protected:
  // The size message's handling; subclasses add theirs and call this.
  virtual void WMSize() { UpdateScrollBars(); }

 private:
  struct TAxis {
    float& Position;
    float Extent;
    int Client;
    TScrollBarState& Bar;
  };
  TAxis Axis(TScrollBarKind bar);
  void SetBar(TScrollBarState& bar, int max, int page, int position);
  void SyncBarPosition(TScrollBarState& bar, float position);
  void ScrollBarsChanged();

  bool FAutoScroll = true;
  TBorderStyle FBorderStyle = bsSingle;
  float FHorzPosition = 0;
  float FVertPosition = 0;
  float FExtentWidth = 0;
  float FExtentHeight = 0;
  float FBarFactor = 1;
  bool FTrackThumb = true;
  int FLineStep = 9;
  platform::TColor FColor;
  int FWidth = 150;
  int FHeight = 250;
  int FClientWidth = 150;
  int FClientHeight = 250;
  TScrollBarState FHorzBar;
  TScrollBarState FVertBar;
  IControlWindow* FWindow = nullptr;
};

}  // namespace engine
