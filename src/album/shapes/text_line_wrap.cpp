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

// The line's length and how many units the break after it swallows.
struct TTake {
  size_t Line;
  size_t Consumed;
};

TTake BreakLongLine(std::u16string_view content, const std::vector<int>& widths, int width) {
  size_t fit = 0;
  while (fit < content.size() && widths[fit + 1] <= width) ++fit;
  size_t blank = fit;
  while (blank > 0 && !IsBlank(content[blank])) --blank;
  while (blank > 0 && IsBlank(content[blank - 1])) --blank;
  if (blank == 0) {
    const size_t line = std::max<size_t>(fit, 1);
    return {line, line};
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
    TTake take{bounds.Next, bounds.Next};
    if (!content.empty() && widths.back() > width) {
      take = BreakLongLine(content, widths, width);
      // Blanks that run up to the line break end this line with it.
      if (take.Consumed == content.size()) take.Consumed = bounds.Next;
    }
    lines.emplace_back(text.substr(0, take.Line == content.size() ? bounds.Next : take.Line));
    text.remove_prefix(take.Consumed);
  }
  return lines;
}

}  // namespace album
