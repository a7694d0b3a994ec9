#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/document/control_input.h"
#include "platform/bitmap32.h"
#include "platform/geometry.h"
#include "platform/timer.h"

namespace editor {

// A rectangular selection over a picture: a body whose border marches (a dashed one-pixel frame
// moving by one pixel a second) and eight square handles that resize it. It knows nothing of
// the picture below: its owner places it, reads its bounds and listens to its events. The
// window shows it through OnControlsChanged; input comes in the controls' own pixels.
//
//   TCropper selection(146, true);  // 146 x 97
//   selection.OnChange = [&] { Render(); };
class TCropper {
 public:
  static constexpr int kHandleCount = 8;
  static constexpr int kHandleSize = 8;
  static constexpr int kMinSide = 5;
  static constexpr int kAnimationInterval = 1000;
  // The initial shape: 15 wide to 10 high.
  static constexpr int kAspectWidth = 15, kAspectHeight = 10;

  using TBodyMouseDown = std::function<void(TCropper& sender, engine::TMouseButton button,
                                            engine::TShiftState shift, int x, int y)>;
  using TBodyMouseMove =
      std::function<void(TCropper& sender, engine::TShiftState shift, int x, int y)>;

  // size wide and nearest(size / 15 x 10) high at (0, 0); the border marches from now on.
  TCropper(int size, bool showHandles);
  TCropper(const TCropper&) = delete;
  TCropper& operator=(const TCropper&) = delete;

  int Left() const { return FBounds.Left; }
  int Top() const { return FBounds.Top; }
  int Width() const { return FBounds.Width(); }
  int Height() const { return FBounds.Height(); }
  const platform::TRect& BoundsRect() const { return FBounds; }
  void SetLeft(int left) { SetPosition(left, Top()); }
  void SetTop(int top) { SetPosition(Left(), top); }
  void SetPosition(int left, int top);
  // A side of 4 or less becomes 5.
  void SetWidth(int width);
  void SetHeight(int height);

  bool HandlesVisible() const { return FHandlesVisible; }
  // The handle's 8 x 8 square, centred on its point of the bounds.
  platform::TRect HandleRect(int number) const;
  static int16_t HandleCursor(int number);
  // The body's picture: the marching frame, opaque, over a transparent inside.
  const platform::TBitmap32& Border() const { return FBorder; }

  // The phase every selection's dashes are drawn at; each step moves it on by one.
  static uint32_t Phase();
  void AnimationStep();

  // Input on the body (forwarded to the owner) and on a handle, in the control's pixels.
  void BodyMouseDown(engine::TMouseButton button, engine::TShiftState shift, int x, int y);
  void BodyMouseMove(engine::TShiftState shift, int x, int y);
  void HandleMouseDown(int number, int x, int y);
  // Resizes while exactly the left button is held, without modifier keys.
  void HandleMouseMove(int number, engine::TShiftState shift, int x, int y);

  TBodyMouseDown OnBodyMouseDown;
  TBodyMouseMove OnBodyMouseMove;
  // After the border was rebuilt.
  std::function<void()> OnChange;
  // Around a handle drag.
  std::function<void()> OnBeginChange;
  std::function<void()> OnEndChange;
  // The window's hook: the bounds, the handles or the border picture changed.
  std::function<void()> OnControlsChanged;

 private:
  void Resize(int dx, int dy, int number);
  void RebuildBorder();
  void PaintDashes();
  void ControlsChanged() const;

  platform::TRect FBounds;
  bool FHandlesVisible;
  platform::TBitmap32 FBorder;
  platform::TPoint FPress;
  bool FUpdating = false;
  std::unique_ptr<platform::TTimer> FTimer;
};

}  // namespace editor
