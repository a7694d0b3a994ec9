#include "engine/shapes/dtp_snap_bitmap.h"

#include <gtest/gtest.h>

#include "../fake_shape_document.h"
#include "engine/raster/raster_formats.h"
#include "engine/shapes/dtp_rectangle_shape.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/text/dtp_memo_shape.h"
#include "engine/text/dtp_place_holder.h"

namespace {

using engine::TdtpShape;
using engine::TdtpSnapBitmap;

class SnapBitmap : public testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterRasterFormats();
    shape.SetDocument(&doc);
  }

  void Load(int width, int height) {
    platform::TBitmap32 picture(width, height);
    picture.Clear(platform::clRed32);
    shape.Picture().LoadFromBitmap(&picture, ".png");
  }

  void ExpectBounds(float left, float top, float width, float height) {
    EXPECT_NEAR(shape.DocLeft(), left, 0.01);
    EXPECT_NEAR(shape.DocTop(), top, 0.01);
    EXPECT_NEAR(shape.DocWidth(), width, 0.01);
    EXPECT_NEAR(shape.DocHeight(), height, 0.01);
  }

  enginetest::FakeShapeDocument doc;
  TdtpSnapBitmap shape;
};

TEST_F(SnapBitmap, StartsAsAWhiteFrameWithTheHint) {
  ExpectBounds(0, 0, 120, 80);
  auto* frame = dynamic_cast<engine::TdtpRectangleShape*>(shape.GetFrameShape());
  auto* hint = dynamic_cast<engine::TdtpMemoShape*>(shape.GetHintShape());
  ASSERT_TRUE(frame && hint);
  EXPECT_EQ(frame->FillColor(), 0xFFFFFFu);
  EXPECT_EQ(frame->OutlineColor(), 0u);
  EXPECT_FLOAT_EQ(frame->DocWidth(), 120);
  EXPECT_EQ(hint->Text(), "Place image here");
  EXPECT_FLOAT_EQ(hint->DocLeft(), 2);
  EXPECT_FLOAT_EQ(hint->DocWidth(), 116);
  EXPECT_FLOAT_EQ(hint->DocHeight(), 76);
  EXPECT_FALSE(hint->AllowEdit());
  for (TdtpShape* part : {shape.GetFrameShape(), shape.GetHintShape()}) {
    EXPECT_TRUE(part->Fixed());
    EXPECT_EQ(part->Anchors(), engine::TdtpPlaceHolder::kAnchors);
    EXPECT_TRUE(part->Visible());
  }
}

TEST_F(SnapBitmap, APictureKeepsTheAreaAndCentreAndHidesThePlaceholder) {
  shape.SetDocBounds(10, 20, 120, 80);
  Load(1500, 1000);
  ExpectBounds(10, 20, 120, 80);
  EXPECT_FALSE(shape.GetFrameShape()->Visible());
  EXPECT_FALSE(shape.GetHintShape()->Visible());

  Load(1000, 1000);
  const float side = 97.98f;  // sqrt(120 x 80)
  ExpectBounds(10 + (120 - side) / 2, 20 + (80 - side) / 2, side, side);
}

TEST_F(SnapBitmap, NoPictureShowsThePlaceholderAgainAndKeepsTheSize) {
  Load(1500, 1000);
  shape.Picture().LoadFromBitmap(nullptr, ".png");
  EXPECT_TRUE(shape.GetFrameShape()->Visible());
  EXPECT_TRUE(shape.GetHintShape()->Visible());
  ExpectBounds(0, 0, 120, 80);
}

TEST_F(SnapBitmap, ClickingThePlaceholderOrThePictureSelectsTheSnapBitmap) {
  TdtpShape* found = nullptr;
  EXPECT_TRUE(shape.FindShapeAt({60, 40}, found));  // on the hint
  EXPECT_EQ(found, &shape);
  EXPECT_FALSE(shape.FindShapeAt({200, 40}, found));
  EXPECT_EQ(found, nullptr);
  Load(1500, 1000);
  EXPECT_TRUE(shape.FindShapeAt({60, 40}, found));
  EXPECT_EQ(found, &shape);
}

TEST_F(SnapBitmap, IsRegisteredAfterTheBitmapShape) {
  engine::InitShapeClasses();
  auto made = engine::FindShapeClass(TdtpSnapBitmap::kClassName).Create();
  EXPECT_NE(dynamic_cast<TdtpSnapBitmap*>(made.get()), nullptr);
}

}  // namespace
