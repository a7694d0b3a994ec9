/*
 * Stands in for a control's window in tests: each request is only counted or appended to a public
 * list, and nothing is drawn, scrolled or focused. The counters start at zero and are not reset
 * here.
 */
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/document/control_window.h"

namespace enginetest {

// A window that records what its control asks of it.
class FakeControlWindow : public engine::IControlWindow {
 public:
  void Invalidate() override { ++invalidations; }
  void InvalidateRect(const platform::TRect& rect) override { invalidatedRects.push_back(rect); }
  // Steps are kept one by one, not summed: (0, 5) then (0, -5) leaves two entries.
  void ScrollContents(int dx, int dy) override { scrolls.emplace_back(dx, dy); }
  void ScrollBarsChanged() override { ++barChanges; }
  void BorderStyleChanged() override { ++borderChanges; }
  void SetScreenCursor(int16_t cursor) override { cursors.push_back(cursor); }
  void TakeFocus() override { ++focusRequests; }

  int invalidations = 0;
  std::vector<platform::TRect> invalidatedRects;
  std::vector<std::pair<int, int>> scrolls;
  int barChanges = 0;
  int borderChanges = 0;
  std::vector<int16_t> cursors;
  int focusRequests = 0;
};

}  // namespace enginetest
