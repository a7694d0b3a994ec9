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
  FPrefix = std::move(prefix);
  Measure = [this](int32_t a, int32_t count) {
    return FPrefix[a + count - FStart] - FPrefix[a - FStart];
  };
  if (std::is_sorted(FPrefix.begin(), FPrefix.end())) SetLowerBound(Measure);
}

void TTextLineCutter::SetLowerBound(std::function<float(int32_t a, int32_t count)> bound) {
  FLowerBound = std::move(bound);
  FGrowing = true;
  BuildBreakPath();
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
  while (fitting + 1 < whole && MayFit(a, fitting + 1)) ++fitting;
  // A piece is done when it fits or is a single character; none longer than limit fits.
  const int32_t limit = std::max(fitting, 1);
  // Cuts at the breaks after a give shorter and shorter pieces; the first that fits is it.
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
  for (int32_t i = low; i < breaksAfterStart; ++i) {
    const int32_t length = pieceLength(i);
    if (length <= 1 || Fits(a, length)) return length;
  }
  // No break left: characters go one at a time, each time with the trailing whitespace, from
  // the shortest piece tried or the longest that may fit.
  const int32_t shortest = breaksAfterStart > 0 ? pieceLength(breaksAfterStart - 1) : whole;
  for (int32_t end = TrimmedEnd(a, a + std::min(limit, shortest - 1));;
       end = TrimmedEnd(a, end - 1)) {
    if (end - a <= 1 || Fits(a, end - a)) return end - a;
  }
}

}  // namespace engine
