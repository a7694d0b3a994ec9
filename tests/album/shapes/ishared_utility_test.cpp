// The shared routines of the content shapes: the drop shadow and the bitmap export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../effects/effect_frame_test_support.h"
#include "../failing_file_ops.h"
#include "album/effects/shadow.h"
#include "album/shapes/ishared_utility.h"
#include "engine/raster/bmp_codec.h"
#include "platform/file_stream.h"
#include "support/files.h"

namespace album {
namespace {

namespace fs = std::filesystem;
using albumtest::TFailingOps;

// The inherited fixture supplies Frame, the scratch folder dir_ and scale_, which the export test
// raises before it builds its frame.
class SharedUtility : public albumtest::EffectFrameTest {};

// AddShadow hands back the very object that GetShadow then finds on the frame, so changes made
// through either reach the same shadow.
TEST_F(SharedUtility, AShadowIsAddedFoundAndRemoved) {
  TBitmapShape& frame = Frame(albumtest::Filled(4, 4, 0xFF808080), 20, 10);
  EXPECT_EQ(TISharedUtility::GetShadow(frame), nullptr);
  TShadow& shadow = TISharedUtility::AddShadow(frame);
  EXPECT_EQ(TISharedUtility::GetShadow(frame), &shadow);
  EXPECT_EQ(shadow.DeltaX(), 2);
  EXPECT_EQ(shadow.DeltaY(), 1);
  EXPECT_EQ(shadow.Blur(), 1.5f);
  EXPECT_EQ(shadow.Intensity(), 0.7f);
  TISharedUtility::RemoveShadow(frame);
  EXPECT_EQ(TISharedUtility::GetShadow(frame), nullptr);
  // Removing from a frame that has no shadow left must be harmless.
  EXPECT_NO_THROW(TISharedUtility::RemoveShadow(frame));
}

// The size comes from the shape, not from its 4 x 4 picture: 20 x 10 at scale 2 gives 40 x 20
// pixels. The extension asked for is replaced, so out.png is written as out.bmp.
TEST_F(SharedUtility, TheExportIsABitmapOfTheShapesScreenSizeBesideTheName) {
  scale_ = 2;
  TBitmapShape& frame = Frame(albumtest::Filled(4, 4, 0xFF336699), 20, 10);
  TISharedUtility::ExportBitmap(frame, (dir_.path() / "out.png").string());
  platform::TFileStream file(dir_ / "out.bmp", platform::TFileMode::fmOpenRead);
  platform::TBitmap32 exported;
  engine::LoadBmpFromStream(file, exported);
  EXPECT_EQ(exported.Width(), 40);
  EXPECT_EQ(exported.Height(), 20);
  // Only the colour is compared; the mask drops the alpha byte.
  EXPECT_EQ(exported.Pixel(20, 10) & 0xFFFFFF, 0x336699u);
}

// Each step in kSteps is made to fail in turn, against a target rewritten with known bytes. The
// export must both throw and leave those bytes alone.
TEST_F(SharedUtility, AFailedExportLeavesTheOldFile) {
  TBitmapShape& frame = Frame(albumtest::Filled(4, 4, 0xFF336699), 20, 10);
  const fs::path target = dir_ / "old.bmp";
  for (auto step : TFailingOps::kSteps) {
    testsupport::WriteFileBytes(target, "old bytes");
    TFailingOps ops(step);
    // Declared after ops, so it is destroyed first and never outlives the object it refers to.
    platform::TScopedFileOps scope(ops);
    EXPECT_ANY_THROW(TISharedUtility::ExportBitmap(frame, (dir_.path() / "old.jpg").string()));
    EXPECT_EQ(testsupport::ReadFileBytes(target), "old bytes") << step;
  }
}

}  // namespace
}  // namespace album
