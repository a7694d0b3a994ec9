#pragma once

#include <string_view>

namespace editor {

// Which album pages the preview renders: when the book opens, those near the current page with
// the first and the last three; while the viewer turns, those near the spread it shows. The
// other pages stay 10 x 10 placeholders until then.
class TFlipRenderWindow {
 public:
  // Album pages First .. Last; none when First > Last.
  struct TRange {
    int First = 1;
    int Last = 0;
  };

  // Whether the export renders inner page `page` of pageCount pages around `current`.
  static bool Contains(int page, int current, int pageCount);
  // The book page a of the viewer's arguments "a/b"; 0 when a is no number or there is no "/".
  static int BookPageOf(std::string_view arguments);
  // The pages around the spread that holds book page bookPage.
  static TRange AroundBookPage(int bookPage, int pageCount);
};

}  // namespace editor
