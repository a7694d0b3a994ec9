#include "album/shapes/text_line_wrap.h"

#include <algorithm>

namespace album {
namespace {

constexpr std::u16string_view kBreaks = u"\r\n";

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// Where the line's content ends and where the next line starts.
struct TLineBounds {
  size_t ContentEnd;
  size_t Next;
};

TLineBounds FirstLine(std::u16string_view text) {
  const size_t at = text.find_first_of(kBreaks);
  if (at == std::u16string_view::npos) return {text.size(), text.size()};
  const bool pair = text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n';
  return {at, at + (pair ? 2 : 1)};
}

// Where a line of a paragraph ends and where the next one starts.
struct TTake {
  size_t LineEnd;
  size_t Next;
};

// The line from start of a paragraph too wide for the box; widths measure the whole paragraph,
// whose advances add up, so that a piece's width is the difference of two prefix widths.
TTake BreakLongLine(std::u16string_view content, const std::vector<int>& widths, size_t start,
                    int width) {
  size_t fit = start;
  while (fit < content.size() && widths[fit + 1] - widths[start] <= width) ++fit;
  size_t blank = fit;
  while (blank > start && !IsBlank(content[blank])) --blank;
  while (blank > start && IsBlank(content[blank - 1])) --blank;
  if (blank == start) {
    const size_t end = std::max(fit, start + 1);
    return {end, end};
  }
  size_t next = blank;
  while (next < content.size() && IsBlank(content[next])) ++next;
  return {blank, next};
}

}  // namespace

std::vector<std::u16string> TTextLineWrap::SplitTextLines(std::u16string_view text) {
  std::vector<std::u16string> lines;
  size_t start = 0;
  for (size_t at = text.find(u"\r\n"); at != std::u16string_view::npos;
       at = text.find(u"\r\n", start)) {
    lines.emplace_back(text.substr(start, at - start));
    start = at + 2;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::vector<std::u16string> TTextLineWrap::WrapTextLines(const TPrefixWidths& measure,
                                                         std::u16string_view text, int width) {
  std::vector<std::u16string> lines;
  std::vector<int> widths;
  while (!text.empty()) {
    const TLineBounds bounds = FirstLine(text);
    const std::u16string_view content = text.substr(0, bounds.ContentEnd);
    measure(content, widths);
    size_t start = 0;
    for (;;) {
      // The rest of the paragraph fits: the last line, with the paragraph's line break.
      if (start == content.size() || widths.back() - widths[start] <= width) {
        lines.emplace_back(text.substr(start, bounds.Next - start));
        break;
      }
      const TTake take = BreakLongLine(content, widths, start, width);
      lines.emplace_back(text.substr(start, take.LineEnd - start));
      // Blanks that run up to the line break end this line with it.
      if (take.Next == content.size()) break;
      start = take.Next;
    }
    text.remove_prefix(bounds.Next);
  }
  return lines;
}

}  // namespace album
