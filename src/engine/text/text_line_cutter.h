#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Cuts the pieces of one line for word wrap: a piece as wide as the box or wider is cut just
// before its last space or hyphen (or, without one, loses its last character), then loses its
// trailing whitespace, until it is narrower or a single character.
//
// With a lower bound of the widths that grows with the length the same pieces come out without
// trying every cut: no piece longer than the longest prefix the bound lets fit can fit, and the
// cuts at breaks walk the same path leftwards over the line from whichever piece they start, so
// only the few pieces near the box's width are measured. Typing into a long paragraph then costs
// time linear in its length. Prefix widths that grow are their own bound.
class TTextLineCutter {
 public:
  // Positions are 0-based indexes of text; the line is [lineStart, lineEnd).
  TTextLineCutter(const std::u16string& text, int32_t lineStart, int32_t lineEnd, float boxWidth);
  TTextLineCutter(const TTextLineCutter&) = delete;
  TTextLineCutter& operator=(const TTextLineCutter&) = delete;

  // Measures count characters from a (without prefix widths).
  std::function<float(int32_t a, int32_t count)> Measure;
  // prefix[k]: the width of the line's first k characters.
  void SetPrefixWidths(std::vector<float> prefix);
  // For widths that do not add up: bound(a, count) is never more than Measure(a, count), grows
  // with count and stays close to it.
  void SetLowerBound(std::function<float(int32_t a, int32_t count)> bound);

  // The length of the piece that starts at a.
  int32_t Cut(int32_t a) const;

 private:
  bool Fits(int32_t a, int32_t count) const { return Measure(a, count) < FBoxWidth; }
  bool MayFit(int32_t a, int32_t count) const { return FLowerBound(a, count) < FBoxWidth; }
  // The end of [from, end) without its trailing whitespace.
  int32_t TrimmedEnd(int32_t from, int32_t end) const;
  // The last space or hyphen in [from, last]; from - 1 when there is none.
  int32_t LastBreak(int32_t from, int32_t last) const;
  int32_t CutByTrying(int32_t a) const;
  void BuildBreakPath();
  int32_t CutGrowing(int32_t a) const;

  const std::u16string& FText;
  int32_t FStart;
  int32_t FEnd;
  float FBoxWidth;
  bool FGrowing = false;
  std::vector<float> FPrefix;
  std::function<float(int32_t a, int32_t count)> FLowerBound;
  // The breaks the cuts of the whole line visit, right to left, and the trimmed end each gives.
  std::vector<int32_t> FPath;
  std::vector<int32_t> FPathEnds;
};

}  // namespace engine
