/*
 * Moves 16.16 fixed-point points through matrices built by Translate and Rotate and expects exact
 * integers, even after turns by pi / 2 and pi. Later steps act on the result of earlier ones, and
 * Reset drops them all.
 */
#include "engine/pixels/fixed_transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numbers>

namespace {

using engine::TFixedTransform;
using platform::TFixedPoint;
using std::numbers::pi;

constexpr int32_t kOne = 65536;

TEST(FixedTransform, StartsAsTheIdentityAndResetsToIt) {
  TFixedTransform m;
  EXPECT_EQ(m.Transform({123456, -7890}), (TFixedPoint{123456, -7890}));
  m.Translate(kOne, kOne);
  m.Reset();
  EXPECT_EQ(m.Matrix(), (TFixedTransform::TMatrix{kOne, 0, 0, 0, kOne, 0, 0, 0, kOne}));
}

TEST(FixedTransform, QuarterTurnAboutTheOriginTurnsCounterClockwiseOnThePage) {
  TFixedTransform m;
  m.Rotate(0, 0, pi / 2);
  // With y growing downwards, a counter-clockwise quarter turn takes (1, 0) up to (0, -1).
  EXPECT_EQ(m.Transform({kOne, 0}), (TFixedPoint{0, -kOne}));
  EXPECT_EQ(m.Transform({0, kOne}), (TFixedPoint{kOne, 0}));
}

TEST(FixedTransform, OperationsApplyAfterWhatTheMatrixDidBefore) {
  TFixedTransform m;
  m.Translate(2 * kOne, 0);
  m.Rotate(0, 0, pi / 2);  // the translated point turns: (3, 0) -> (0, -3)
  EXPECT_EQ(m.Transform({kOne, 0}), (TFixedPoint{0, -3 * kOne}));

  TFixedTransform about;
  about.Rotate(10 * kOne, 5 * kOne, pi);  // a half turn about (10, 5)
  EXPECT_EQ(about.Transform({12 * kOne, 5 * kOne}), (TFixedPoint{8 * kOne, 5 * kOne}));
  EXPECT_EQ(about.Transform({10 * kOne, 5 * kOne}), (TFixedPoint{10 * kOne, 5 * kOne}));
}

TEST(FixedTransform, ResultsOutsideTheFixedRangeSaturateInsteadOfWrapping) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  TFixedTransform m;
  m.Translate(kMax - kOne, kMin + kOne);
  // Both sums leave the range: x would end 9 units past kMax and y 9 units below kMin, so each
  // stops at its limit.
  EXPECT_EQ(m.Transform({10 * kOne, -10 * kOne}), (TFixedPoint{kMax, kMin}));
  m.Reset();
  m.Rotate(kMin, kMin, pi / 4);  // -kMin does not fit 32 bits
  // The point is the centre of the turn, so it has to map to itself whatever the angle.
  const TFixedPoint p = m.Transform({kMin, kMin});
  EXPECT_EQ(p, (TFixedPoint{kMin, kMin}));
}

}  // namespace
