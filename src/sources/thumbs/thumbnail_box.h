#pragma once

#include <functional>

#include "platform/geometry.h"

namespace sources {

// The scroll box the viewers of a browser live in: its client size and scroll position. The
// viewers keep their places in content coordinates; one view draws the box.
class TThumbnailBox {
 public:
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetClientSize(int width, int height);
  int ScrollX() const { return FScrollX; }
  int ScrollY() const { return FScrollY; }
  void SetScrollX(int x) { FScrollX = x; }
  void SetScrollY(int y) { FScrollY = y; }
  bool VerticalBarVisible() const { return FVerticalBarVisible; }
  void SetVerticalBarVisible(bool visible) { FVerticalBarVisible = visible; }

  // Whether a cell in content coordinates lies in the visible rows.
  bool Shows(const platform::TRect& cell) const;
  // Whether it lies in the page of rows below them, which a scroll shows next.
  bool ShowsNextPage(const platform::TRect& cell) const;
  // The view repaints that cell (content coordinates); the layout changed when the rect is
  // empty.
  void Invalidate(const platform::TRect& cell) const;
  std::function<void(const platform::TRect& cell)> OnInvalidate;

 private:
  int FWidth = 618;
  int FHeight = 184;
  int FScrollX = 0;
  int FScrollY = 0;
  bool FVerticalBarVisible = true;
};

}  // namespace sources
