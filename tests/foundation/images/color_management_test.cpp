#include "foundation/images/color_management.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/images/image_files.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/photo_fixtures.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

std::array<int, 3> Rgb(platform::TColor32 c) {
  return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)};
}

int WorstPatch(const platform::TBitmap32& bitmap) {
  return testsupport::WorstPressPatch(bitmap.Bits(), bitmap.Width());
}

platform::TBitmap32 Decode(const std::string& bytes, bool colourManagement) {
  testsupport::TempDir dir;
  testsupport::WriteFileBytes(dir / "photo", bytes);
  platform::TBitmap32 bitmap;
  LoadFileToBitmap32(dir / "photo", bitmap, colourManagement);
  return bitmap;
}

// A press profile fills three markers, here out of order; CMYK and YCCK files alike decode from
// their ink through it. Without colour management the same files are far off.
TEST(ColourManagement, PressPhotosDecodeAsLittleCmsTurnsTheirInkIntoSrgb) {
  const std::string press = testsupport::SystemProfile("ghostscript/default_cmyk.icc");
  for (bool ycck : {false, true}) {
    const std::string jpeg = testsupport::WithSegmentsAfterSoi(
        testsupport::InkPatchJpeg(testsupport::PressInks(), testsupport::kPressColumns,
                                  testsupport::kPressCell, ycck),
        testsupport::IccSegments(press, {3, 1, 2}));
    const platform::TBitmap32 managed = Decode(jpeg, true);
    ASSERT_EQ(managed.Width(), 1600);
    EXPECT_LE(WorstPatch(managed), 2) << (ycck ? "YCCK" : "CMYK");
    EXPECT_GT(WorstPatch(Decode(jpeg, false)), 20);
  }
  EXPECT_LE(WorstPatch(Decode(
                testsupport::InkPatchTiff(testsupport::PressInks(), testsupport::kPressColumns,
                                          testsupport::kPressCell, press),
                true)),
            2)
      << "TIFF";
}

// A grey photo with a linear grey profile (icc-profiles-free's Gray.icc) brightens in sRGB as
// transicc gives it: 64 -> 137, 128 -> 188, 192 -> 225.
TEST(ColourManagement, GreyPhotosGoThroughTheirGreyProfile) {
  const std::string grey = testsupport::SystemProfile("Gray.icc");
  const std::string jpeg = testsupport::WithSegmentsAfterSoi(
      testsupport::GreyPatchJpeg({64, 128, 192}, 256), testsupport::IccSegments(grey));
  const platform::TBitmap32 managed = Decode(jpeg, true);
  const int expected[] = {137, 188, 225};
  for (int i = 0; i < 3; ++i) {
    const platform::TColor32 pixel = managed.Pixel(i * 256 + 128, 128);
    for (int channel : Rgb(pixel)) EXPECT_NEAR(channel, expected[i], 1) << i;
    EXPECT_EQ(pixel >> 24, 0xFFu);
  }
  // A grey profile does not describe a colour picture: it is left alone.
  platform::TBitmap32 colour(2, 1);
  colour.Clear(0xFF2060A0u);
  EXPECT_FALSE(ConvertBitmapToSrgb(colour, std::vector<uint8_t>(grey.begin(), grey.end())));
  EXPECT_EQ(colour.Pixel(1, 0), 0xFF2060A0u);
}

}  // namespace
}  // namespace foundation
