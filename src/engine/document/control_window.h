#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace engine {

// What a model control asks of the window that shows it. The window layer implements it; tests
// record the calls. A control without a window skips every one of them.
class IControlWindow {
 public:
  virtual ~IControlWindow() = default;
  // Marks the whole client area, or one client rectangle, for repainting.
  virtual void Invalidate() = 0;
  virtual void InvalidateRect(const platform::TRect& rect) = 0;
  // Moves the shown pixels by (dx, dy) and repaints the uncovered strips.
  virtual void ScrollContents(int dx, int dy) = 0;
  // The scroll bars' range, page, position or visibility changed.
  virtual void ScrollBarsChanged() = 0;
  // The border style changed; the window rebuilds its frame.
  virtual void BorderStyleChanged() = 0;
  // Shows a screen cursor (the class library's numbers: 0 default, -11 hour glass, ...).
  virtual void SetScreenCursor(int16_t cursor) = 0;
  // Gives the window the keyboard focus (an in-place editor starts).
  virtual void TakeFocus() = 0;
};

}  // namespace engine
