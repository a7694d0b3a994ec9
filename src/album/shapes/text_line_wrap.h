#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace album {

// Breaks a text into the lines the platform's text output shows in a box: a line ends at its
// line break, else after the last blank that fits (the blanks go with the break), a word longer
// than the box breaks at a character, and every line holds at least one character. The text is
// in UTF-16 units, the units the text output measures.
class TTextLineWrap {
 public:
  // widths[k]: the pixel width of the first k units of the text, k = 0..size. The widths are
  // advances that add up, so a paragraph is measured once, however many lines it makes.
  using TPrefixWidths = std::function<void(std::u16string_view text, std::vector<int>& widths)>;

  TTextLineWrap() = delete;

  // The pieces between CR LF pairs; the piece after the last pair only when it is not empty.
  static std::vector<std::u16string> SplitTextLines(std::u16string_view text);
  // Lines of at most width pixels where the words allow; each keeps the line break it ends at.
  static std::vector<std::u16string> WrapTextLines(const TPrefixWidths& measure,
                                                   std::u16string_view text, int width);
};

}  // namespace album
