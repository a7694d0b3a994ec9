/*
 * Compares the default matrix with the identity, then checks chained steps by where they take a
 * point, within float rounding. The expected points depend on each step acting after those already
 * in the matrix.
 */
#include "engine/pixels/dtp_affine_transform.h"

#include <gtest/gtest.h>

namespace {

using engine::TdtpAffineTransform;

TEST(DtpAffineTransform, StartsAsIdentity) {
  const TdtpAffineTransform t;
  EXPECT_EQ(t, TdtpAffineTransform(1, 0, 0, 1, 0, 0));
  EXPECT_TRUE(t.IsAffine());
}

TEST(DtpAffineTransform, StepsApplyAfterTheCurrentMatrix) {
  TdtpAffineTransform t;
  t.Scale(2, 3);
  // Scaled first, (1, 1) gives 1 * 2 + 10 = 12 and 1 * 3 + 20 = 23; translating first would give
  // 22 and 63.
  t.Translate(10, 20);
  float x = 1, y = 1;
  t.TransformPoint(x, y);
  EXPECT_FLOAT_EQ(x, 12);
  EXPECT_FLOAT_EQ(y, 23);
}

TEST(DtpAffineTransform, RotatesAboutACentre) {
  TdtpAffineTransform t;
  t.Rotate(90, 10, 10);
  float x = 20, y = 10;
  t.TransformPoint(x, y);
  EXPECT_NEAR(x, 10, 1e-5);
  EXPECT_NEAR(y, 20, 1e-5);
}

TEST(DtpAffineTransform, InvertUndoesTheMatrix) {
  TdtpAffineTransform t;
  t.Scale(2, 0.5);
  t.Rotate(30);
  t.Translate(-4, 7);
  TdtpAffineTransform inverse = t;
  inverse.Invert();
  float x = 3.5f, y = -2.25f;
  t.TransformPoint(x, y);
  inverse.TransformPoint(x, y);
  EXPECT_NEAR(x, 3.5, 1e-5);
  EXPECT_NEAR(y, -2.25, 1e-5);
}

}  // namespace
