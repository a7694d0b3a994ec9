#include "engine/text/text_line_cutter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Widths that do not add up, as ink-trimmed outlines measure: the advances of the piece plus a
// trim at its first and at its last character.
struct TrimmedWidths {
  std::vector<float> advances, firstTrims, lastTrims;

  float Width(int32_t a, int32_t count) const {
    float w = firstTrims[a] + lastTrims[a + count - 1];
    for (int32_t i = a; i < a + count; ++i) w += advances[i];
    return w;
  }
  float LowerBound(int32_t a, int32_t count) const {
    float w = firstTrims[a] + *std::min_element(lastTrims.begin(), lastTrims.end());
    for (int32_t i = a; i < a + count; ++i) w += advances[i];
    return w;
  }
};

struct Line {
  std::u16string text;
  TrimmedWidths widths;
};

// Words, runs of spaces and hyphens with advances, and trims of either sign.
Line RandomLine(uint32_t seed, int length) {
  std::mt19937 random(seed);
  const std::u16string alphabet = u"aaaaabbbcccdd   --";
  std::uniform_int_distribution<size_t> letter(0, alphabet.size() - 1);
  std::uniform_real_distribution<float> advance(0.5f, 3), trim(-0.8f, 0.8f);
  Line line;
  for (int i = 0; i < length; ++i) {
    line.text += alphabet[letter(random)];
    line.widths.advances.push_back(line.text.back() == u' ' ? 1 : advance(random));
    line.widths.firstTrims.push_back(trim(random));
    line.widths.lastTrims.push_back(trim(random));
  }
  return line;
}

TEST(TextLineCutter, ALowerBoundGivesThePiecesOfTryingEveryCut) {
  for (uint32_t seed = 1; seed <= 25; ++seed) {
    const Line line = RandomLine(seed, 300);
    const auto end = static_cast<int32_t>(line.text.size());
    for (float box : {1.5f, 4.0f, 9.0f, 30.0f, 200.0f}) {
      TTextLineCutter trying(line.text, 0, end, box);
      TTextLineCutter bounded(line.text, 0, end, box);
      trying.Measure =
          bounded.Measure = [&](int32_t a, int32_t count) { return line.widths.Width(a, count); };
      bounded.SetLowerBound(
          [&](int32_t a, int32_t count) { return line.widths.LowerBound(a, count); });
      for (int32_t a = 0; a < end; ++a)
        ASSERT_EQ(bounded.Cut(a), trying.Cut(a))
            << "seed " << seed << ", box " << box << ", at " << a;
    }
  }
}

}  // namespace
}  // namespace engine
