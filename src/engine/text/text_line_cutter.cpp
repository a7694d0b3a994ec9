#include "engine/text/text_line_cutter.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {

bool IsWrapPoint(char16_t c) { return c == u' ' || c == u'-'; }
bool IsTrailingSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

}  // namespace

TTextLineCutter::TTextLineCutter(const std::u16string& text, int32_t lineStart, int32_t lineEnd,
                                 float boxWidth)
    : FText(text), FStart(lineStart), FEnd(lineEnd), FBoxWidth(boxWidth) {}

void TTextLineCutter::SetPrefixWidths(std::vector<float> prefix) {
  FGrowing = std::is_sorted(prefix.begin(), prefix.end());
  FPrefix = std::move(prefix);
  Measure = [this](int32_t a, int32_t count) {
    return FPrefix[a + count - FStart] - FPrefix[a - FStart];
  };
  if (FGrowing) BuildBreakPath();
}

int32_t TTextLineCutter::Cut(int32_t a) const { return FGrowing ? CutGrowing(a) : CutByTrying(a); }

int32_t TTextLineCutter::TrimmedEnd(int32_t from, int32_t end) const {
  while (end > from && IsTrailingSpace(FText[end - 1])) --end;
  return end;
}

int32_t TTextLineCutter::LastBreak(int32_t from, int32_t last) const {
  while (last >= from && !IsWrapPoint(FText[last])) --last;
  return last;
}

int32_t TTextLineCutter::CutByTrying(int32_t a) const {
  int32_t count = FEnd - a;
  while (count > 1 && !Fits(a, count)) {
    const int32_t cut = LastBreak(a, a + count - 1);
    count = cut <= a ? count - 1 : cut - a;
    count = TrimmedEnd(a, a + count) - a;
  }
  return count;
}

// Cutting at a break b leaves the piece up to TrimmedEnd(b); the next cut is at the last break
// before that end. From a later start the path is the same as long as it stays after the start.
void TTextLineCutter::BuildBreakPath() {
  for (int32_t b = LastBreak(FStart, FEnd - 1); b >= FStart;) {
    FPath.push_back(b);
    FPathEnds.push_back(TrimmedEnd(FStart, b));
    b = LastBreak(FStart, FPathEnds.back() - 1);
  }
}

int32_t TTextLineCutter::CutGrowing(int32_t a) const {
  const int32_t whole = FEnd - a;
  if (whole <= 1 || Fits(a, whole)) return whole;
  int32_t fitting = 0;
  while (Fits(a, fitting + 1)) ++fitting;
  // A piece is done when it fits or is a single character.
  const int32_t limit = std::max(fitting, 1);
  // Cuts at the breaks after a give shorter and shorter pieces; the first short enough is it.
  const auto breaksAfterStart = static_cast<int32_t>(
      std::partition_point(FPath.begin(), FPath.end(), [&](int32_t b) { return b > a; }) -
      FPath.begin());
  auto pieceLength = [&](int32_t i) { return std::max(FPathEnds[static_cast<size_t>(i)], a) - a; };
  int32_t low = 0, high = breaksAfterStart;
  while (low < high) {
    const int32_t middle = low + (high - low) / 2;
    if (pieceLength(middle) > limit)
      low = middle + 1;
    else
      high = middle;
  }
  if (low < breaksAfterStart) return pieceLength(low);
  // No break left: characters go one at a time, each time with the trailing whitespace.
  return TrimmedEnd(a, a + limit) - a;
}

}  // namespace engine
