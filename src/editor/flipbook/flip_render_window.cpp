/*
 * Computes page windows from plain numbers and text and holds no state; the result of BookPageOf
 * is the input AroundBookPage expects.
 */
#include "editor/flipbook/flip_render_window.h"

#include <algorithm>
#include <charconv>

namespace editor {

namespace {

constexpr int kBefore = 3;
constexpr int kAfter = 4;
constexpr int kLastPages = 3;

}  // namespace

bool TFlipRenderWindow::Contains(int page, int current, int pageCount) {
  return (current - kBefore < page && page <= current + kBefore) || page == 1 ||
         page >= pageCount - kLastPages;
}

// The whole text before the slash must parse: "12/40" gives 12, while "12x/40", "/40" or an
// overflowing number gives 0.
int TFlipRenderWindow::BookPageOf(std::string_view arguments) {
  const size_t slash = arguments.find('/');
  if (slash == std::string_view::npos) return 0;
  const std::string_view text = arguments.substr(0, slash);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

TFlipRenderWindow::TRange TFlipRenderWindow::AroundBookPage(int bookPage, int pageCount) {
  // Book page 10 with a pageCount of 20 gives spread 5 and the range 2 to 9.
  const int spread = bookPage / 2;
  return {std::max(spread - kBefore, 1), std::min(spread + kAfter, pageCount - 1)};
}

}  // namespace editor
