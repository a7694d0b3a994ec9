#include "engine/raster/jpeg_lossless_crop.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <random>

#include "engine/raster/jpeg_helpers.h"
#include "support/jpeg_inspection.h"

namespace {

using engine::TJpegLosslessCrop;
using platform::TRect;
using testsupport::DecodeJpegWithTurbo;
using testsupport::TRgbImage;

// Every pixel its own colour, so that a crop moved by one pixel shows.
TRgbImage Pattern(int width, int height) {
  TRgbImage image{width, height, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.Pixels.insert(image.Pixels.end(),
                          {static_cast<uint8_t>(x * 7), static_cast<uint8_t>(y * 5),
                           static_cast<uint8_t>((x + y) * 3)});
  return image;
}

class JpegLosslessCrop : public testing::Test {
 protected:
  std::string jpeg_ = testsupport::EncodeJpegWithTurbo(Pattern(203, 157), 90);
};

TEST_F(JpegLosslessCrop, ReadsTheSizeAndTheMcuGrid) {
  const TJpegLosslessCrop crop(jpeg_);
  EXPECT_EQ(crop.Width(), 203);
  EXPECT_EQ(crop.Height(), 157);
  EXPECT_EQ(crop.McuWidth(), 16);  // 4:2:0
  EXPECT_EQ(crop.McuHeight(), 16);
}

TEST_F(JpegLosslessCrop, TellsWhichRectanglesItCropsExactly) {
  struct Case {
    const char* Name;
    TRect Rect;
    bool Exact;
  };
  const Case cases[] = {
      {"origin on the grid", {16, 32, 16 + 50, 32 + 41}, true},
      {"to the far corner", {192, 144, 203, 157}, true},
      {"whole picture", {0, 0, 203, 157}, true},
      {"left off the grid", {8, 32, 58, 73}, false},
      {"top off the grid", {16, 30, 66, 71}, false},
      {"past the right edge", {192, 0, 204, 10}, false},
      {"empty", {16, 16, 16, 40}, false},
  };
  const TJpegLosslessCrop crop(jpeg_);
  for (const Case& c : cases) EXPECT_EQ(crop.CanCropExactly(c.Rect), c.Exact) << c.Name;
}

// The crop's pixels are the source's, bit for bit: the blocks were copied, not re-encoded.
TEST_F(JpegLosslessCrop, CropsToExactlyTheRectangleWithTheSourcesPixels) {
  const TRect rect{32, 48, 32 + 101, 48 + 77};
  const std::string cropped(TJpegLosslessCrop(jpeg_).Crop(rect).Bytes());
  const TRgbImage source = DecodeJpegWithTurbo(jpeg_);
  const TRgbImage result = DecodeJpegWithTurbo(cropped);
  ASSERT_EQ(result.Width, rect.Width());
  ASSERT_EQ(result.Height, rect.Height());
  int differing = 0;
  for (int y = 0; y < result.Height; ++y)
    for (int x = 0; x < result.Width; ++x)
      differing += result.At(x, y) != source.At(rect.Left + x, rect.Top + y);
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(testsupport::JpegHeaderSegments(cropped, 0xDB),
            testsupport::JpegHeaderSegments(jpeg_, 0xDB));
}

// TurboJPEG's transform into a buffer it allocates and grows itself.
std::string TransformedByTurbo(const std::string& jpeg, const TRect& rect) {
  tjhandle handle = tjInitTransform();
  tjtransform transform{};
  transform.r = {rect.Left, rect.Top, rect.Width(), rect.Height()};
  transform.options = TJXOPT_CROP | TJXOPT_COPYNONE;
  unsigned char* output = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjTransform(handle, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size(), 1,
                        &output, &size, &transform, 0),
            0);
  std::string bytes(reinterpret_cast<const char*>(output), size);
  tjFree(output);
  tjDestroy(handle);
  return bytes;
}

// TurboJPEG's encoder with a subsampling and flags of the test's choice.
std::string Encoded(const TRgbImage& image, int subsampling, int flags, int quality = 90) {
  tjhandle handle = tjInitCompress();
  unsigned char* output = nullptr;
  unsigned long size = 0;
  EXPECT_EQ(tjCompress2(handle, image.Pixels.data(), image.Width, 0, image.Height, TJPF_RGB,
                        &output, &size, subsampling, quality, flags),
            0);
  std::string bytes(reinterpret_cast<const char*>(output), size);
  tjFree(output);
  tjDestroy(handle);
  return bytes;
}

// The encoder reads the source's blocks in place, where the codec copies them first: the file is
// the transform's own, byte for byte, for every layout of blocks, to the picture's far edges and
// for noise at full quality, the most a crop of that size can take.
TEST_F(JpegLosslessCrop, WritesTheBytesOfTheCodecsOwnTransform) {
  TRgbImage noise{640, 480, {}};
  std::mt19937 random(3);
  for (int i = 0; i < noise.Width * noise.Height * 3; ++i)
    noise.Pixels.push_back(static_cast<uint8_t>(random()));
  const TRgbImage pattern = Pattern(203, 157);
  const std::string noisy = Encoded(noise, TJSAMP_420, 0, 100);
  const std::string full = Encoded(pattern, TJSAMP_444, 0);
  const std::string wide = Encoded(pattern, TJSAMP_422, 0);
  const std::string grey = Encoded(pattern, TJSAMP_GRAY, 0);
  const std::string progressive = Encoded(pattern, TJSAMP_420, TJFLAG_PROGRESSIVE);
  struct Case {
    const char* Name;
    const std::string& Jpeg;
    TRect Rect;
  };
  const Case cases[] = {{"4:2:0", jpeg_, {32, 48, 32 + 101, 48 + 77}},
                        {"one pixel", jpeg_, {0, 0, 1, 1}},
                        {"to the far corner", jpeg_, {176, 128, 203, 157}},
                        {"4:4:4", full, {8, 24, 8 + 150, 24 + 99}},
                        {"4:2:2", wide, {48, 8, 203, 157}},
                        {"grey", grey, {8, 8, 8 + 33, 8 + 17}},
                        {"progressive", progressive, {16, 16, 16 + 120, 16 + 100}},
                        {"noise whole", noisy, {0, 0, 640, 480}},
                        {"noise part", noisy, {16, 160, 16 + 333, 160 + 200}}};
  for (const Case& c : cases) {
    const TJpegLosslessCrop crop(c.Jpeg);
    ASSERT_TRUE(crop.CanCropExactly(c.Rect)) << c.Name;
    EXPECT_EQ(std::string(crop.Crop(c.Rect).Bytes()), TransformedByTurbo(c.Jpeg, c.Rect)) << c.Name;
  }
}

// A file cut short is refused in the codec's words, as its transform refuses it, rather than
// cropped with grey blocks where the data is missing.
TEST_F(JpegLosslessCrop, RefusesAFileCutShort) {
  TRgbImage noise{320, 240, {}};
  std::mt19937 random(5);
  for (int i = 0; i < noise.Width * noise.Height * 3; ++i)
    noise.Pixels.push_back(static_cast<uint8_t>(random()));
  const std::string whole = Encoded(noise, TJSAMP_420, 0);
  const std::string cut = whole.substr(0, whole.size() * 6 / 10);
  const TJpegLosslessCrop crop(cut);
  try {
    crop.Crop({16, 16, 16 + 100, 16 + 50});
    FAIL() << "cropped a file cut short";
  } catch (const engine::EJPEG& error) {
    EXPECT_STREQ(error.what(), "JPEG ERROR -- Premature end of JPEG file");
  }
}

TEST_F(JpegLosslessCrop, RefusesWhatItCannotCropExactly) {
  const TJpegLosslessCrop crop(jpeg_);
  EXPECT_THROW(crop.Crop({8, 0, 40, 40}), engine::EJPEG);
  EXPECT_THROW(TJpegLosslessCrop("not a jpeg"), engine::EJPEG);
  EXPECT_FALSE(engine::LooksLikeJpeg("\x89PNG"));
  EXPECT_TRUE(engine::LooksLikeJpeg(jpeg_));
}

}  // namespace
