/*
 * Covers the reader and writer of HCK pictures: what is written for given bitmaps, what is
 * accepted and what is refused. Files are either saved from a bitmap or put together byte by byte
 * from a header and plane data, then mostly loaded from a memory stream and compared by pixel. The
 * hand-made files reach grey, one-bit and stored planes and files of several pages. Tests that go
 * through the filer register the raster formats first, as the filer finds its class among them.
 */
#include "engine/raster/hck_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "../raster_test_images.h"
#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_formats.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using engine::ERasterError;
using engine::THckImage;
using platform::TBitmap32;
using platform::TMemoryStream;
using Bytes = std::vector<uint8_t>;

constexpr platform::TPoint kNoLimit{0, 0};

// Writes the low byte first. The cast to unsigned keeps the sign out of the shift: -5 becomes FB
// FF FF FF.
void PutI32(Bytes& b, int32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
}

// A header as the table lays it out; bits = alpha, red, green, blue, grey.
Bytes Header(int32_t width, int32_t height, int32_t pages, std::array<uint8_t, 5> bits,
             uint8_t compression) {
  // The header is 28 bytes: 8 of signature, three 32-bit integers, five depths, the compression
  // byte and two zero bytes. What follows it starts at offset 28.
  Bytes b = {'H', 0, 'C', 0, 'K', 0, 0, 0};
  PutI32(b, width);
  PutI32(b, height);
  PutI32(b, pages);
  b.insert(b.end(), bits.begin(), bits.end());
  b.push_back(compression);
  b.push_back(0);
  b.push_back(0);
  return b;
}

Bytes Saved(const TBitmap32& bitmap) {
  TMemoryStream stream;
  THckImage().SaveToStream(stream, bitmap);
  return stream.Bytes();
}

TBitmap32 Loaded(const Bytes& bytes, int page = 0, platform::TPoint max = kNoLimit) {
  TMemoryStream stream(bytes);
  TBitmap32 bitmap;
  THckImage().LoadFromStream(stream, bitmap, page, max);
  return bitmap;
}

void ExpectSamePixels(const TBitmap32& a, const TBitmap32& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  EXPECT_EQ(0,
            std::memcmp(a.Bits(), b.Bits(), sizeof(platform::TColor32) * a.Width() * a.Height()));
}

TBitmap32 NoisePicture(int width, int height) {
  TBitmap32 bitmap(width, height);
  std::mt19937 random(42);
  for (int i = 0; i < width * height; ++i) bitmap.Bits()[i] = random();
  return bitmap;
}

TEST(HckImage, OneWhitePixelSavesHeaderSizesAndBlock) {
  TBitmap32 white(1, 1);
  white.Clear(platform::clWhite32);
  const Bytes file = Saved(white);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 28), Header(1, 1, 1, {8, 8, 8, 8, 0}, 1));
  // Compressed data is preceded by two 32-bit sizes: 4 bytes unpacked, for one pixel in four
  // planes of 8 bits, and then the packed length. The low two bytes of that length are enough for
  // such a small block.
  Bytes sizes(file.begin() + 28, file.begin() + 36);
  EXPECT_EQ(sizes[0], 4);
  EXPECT_EQ(file.size(), 36 + (sizes[4] | sizes[5] << 8));
  EXPECT_EQ(Loaded(file).Pixel(0, 0), 0xFFFFFFFFu);
}

TEST(HckImage, EmptyBitmapSavesTheHeaderOnlyAndLoadsAsNothing) {
  const Bytes file = Saved(TBitmap32());
  EXPECT_EQ(file, Header(0, 0, 1, {8, 8, 8, 8, 0}, 1));
  TMemoryStream stream(file);
  TBitmap32 target(3, 2);
  target.Clear(platform::clRed32);
  THckImage image;
  image.LoadFromStream(stream, target, 0, kNoLimit);
  EXPECT_EQ(target.Width(), 3);
  EXPECT_EQ(target.Pixel(2, 1), platform::clRed32);
}

TEST(HckImage, EncodeDecodeIsLossless) {
  TBitmap32 flat(64, 48);
  flat.Clear(platform::Color32(10, 200, 30, 128));
  TBitmap32 one(1, 1);
  // The four channels differ, so planes stored or read in the wrong order would show.
  one.SetPixel(0, 0, 0x12345678);
  // The last one's planes are split and coded in several pieces.
  const TBitmap32 pictures[] = {NoisePicture(97, 61), flat, rastertest::Gradient(300, 200, 77), one,
                                NoisePicture(1500, 1500)};
  for (const TBitmap32& picture : pictures) ExpectSamePixels(Loaded(Saved(picture)), picture);
}

TEST(HckImage, LargePicturesAreBoxAveragedToFitTheLimit) {
  TBitmap32 big(5000, 3000);
  big.Clear(platform::Color32(20, 40, 60));
  TMemoryStream stream(Saved(big));
  TBitmap32 bitmap;
  engine::RegisterRasterFormats();
  // The width decides the scale: 4000 / 5000 = 0.8, and 3000 x 0.8 = 2400. Averaging a flat
  // picture leaves its colour exact.
  engine::LoadRasterStream(stream, ".hck", bitmap, 0, {4000, 4000});
  EXPECT_EQ(bitmap.Width(), 4000);
  EXPECT_EQ(bitmap.Height(), 2400);
  EXPECT_EQ(bitmap.Pixel(1234, 2000), platform::Color32(20, 40, 60));
}

TEST(HckImage, GreyAndOneBitPlanesExpand) {
  // 2 x 2: alpha 8 bits, grey 8 bits, stored.
  Bytes grey = Header(2, 2, 1, {8, 0, 0, 0, 8}, 0);
  // Planes follow one another, first the four alpha bytes and then the four grey ones, row by row:
  // pixel (1, 0) takes alpha 128 and grey 20.
  grey.insert(grey.end(), {255, 128, 0, 255, 10, 20, 30, 40});
  const TBitmap32 g = Loaded(grey);
  EXPECT_EQ(g.Pixel(0, 0), platform::Gray32(10, 255));
  EXPECT_EQ(g.Pixel(1, 0), platform::Gray32(20, 128));
  EXPECT_EQ(g.Pixel(1, 1), platform::Gray32(40, 255));

  // 3 x 1: 1-bit alpha and 1-bit grey; unpacked size 3 bytes, two plane bytes used.
  Bytes bits = Header(3, 1, 1, {1, 0, 0, 0, 1}, 0);
  // The highest bit is the leftmost pixel. Alpha reads 1, 0, 1 and grey 0, 1, 1, so the middle
  // pixel is white with alpha 0.
  bits.insert(bits.end(), {0b10100000, 0b01100000, 0});
  const TBitmap32 b = Loaded(bits);
  EXPECT_EQ(b.Pixel(0, 0), 0xFF000000u);
  EXPECT_EQ(b.Pixel(1, 0), 0x00FFFFFFu);
  EXPECT_EQ(b.Pixel(2, 0), 0xFFFFFFFFu);

  // No alpha plane: opaque.
  Bytes colour = Header(1, 1, 1, {0, 8, 8, 8, 0}, 0);
  colour.insert(colour.end(), {1, 2, 3});
  EXPECT_EQ(Loaded(colour).Pixel(0, 0), platform::Color32(1, 2, 3));
}

TEST(HckImage, EveryPlaneLayoutFillsAUsedTarget) {
  Bytes grey = Header(2, 2, 1, {8, 0, 0, 0, 8}, 0);
  grey.insert(grey.end(), {255, 128, 0, 255, 10, 20, 30, 40});
  Bytes bits = Header(3, 1, 1, {1, 0, 0, 0, 1}, 0);
  bits.insert(bits.end(), {0b10100000, 0b01100000, 0});
  Bytes colour = Header(1, 1, 1, {0, 8, 8, 8, 0}, 0);
  colour.insert(colour.end(), {1, 2, 3});
  // A layout without an alpha plane must still write alpha, or values left in the target would
  // stay.
  const struct {
    const char* name;
    Bytes file;
    platform::TPoint max;
  } cases[] = {{"grey", grey, kNoLimit},
               {"one bit", bits, kNoLimit},
               {"colour without alpha", colour, kNoLimit},
               {"all planes", Saved(NoisePicture(31, 17)), kNoLimit},
               {"box averaged", Saved(NoisePicture(64, 48)), {16, 16}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rastertest::ExpectDecodeFillsUsedTarget([&](TBitmap32& bitmap) {
      TMemoryStream stream(c.file);
      THckImage().LoadFromStream(stream, bitmap, 0, c.max);
    });
  }
}

TEST(HckImage, PagesAreFoundByTheirLengths) {
  Bytes file = Header(1, 1, 2, {0, 0, 0, 0, 8}, 0);
  // With two pages, each has its length before it, even when stored. Page 1 is reached by skipping
  // the 28 header bytes, 4 of length and 1 of data, which puts its own length at offset 33.
  PutI32(file, 1);
  file.push_back(50);
  PutI32(file, 1);
  file.push_back(60);
  EXPECT_EQ(Loaded(file, 0).Pixel(0, 0), platform::Gray32(50));
  EXPECT_EQ(Loaded(file, 1).Pixel(0, 0), platform::Gray32(60));
  EXPECT_THROW(Loaded(file, 2), ERasterError);
  TMemoryStream stream(file);
  THckImage image;
  TBitmap32 bitmap;
  image.LoadFromStream(stream, bitmap, 1, kNoLimit);
  EXPECT_EQ(image.PageCount(), 2);
}

TEST(HckImage, RecognisesItsSignatureOnly) {
  const Bytes file = Saved(TBitmap32(2, 2));
  TMemoryStream hck(file);
  hck.SetPosition(0);
  EXPECT_TRUE(THckImage::CanLoadStream(&hck));
  EXPECT_EQ(hck.Position(), 0);
  TMemoryStream other(Bytes{'H', 0, 'C', 0, 'X', 0, 0, 0});
  EXPECT_FALSE(THckImage::CanLoadStream(&other));
  // The zero after K is part of the signature, so a longer name that begins alike is refused.
  TMemoryStream longer(Bytes{'H', 0, 'C', 0, 'K', 0, 'S', 0});
  EXPECT_FALSE(THckImage::CanLoadStream(&longer));
  EXPECT_FALSE(THckImage::CanLoadStream(nullptr));
}

TEST(HckImage, TrailingBytesAreIgnored) {
  const TBitmap32 picture = NoisePicture(5, 4);
  Bytes file = Saved(picture);
  const size_t length = file.size();
  file.insert(file.end(), {'S', 'I', 'G', 'N'});
  TMemoryStream stream(file);
  TBitmap32 bitmap;
  THckImage().LoadFromStream(stream, bitmap, 0, kNoLimit);
  ExpectSamePixels(bitmap, picture);
  // The reader stops right behind its own data, so that a caller can go on to read what follows.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(length));
}

TEST(HckImage, RefusesBadFilesWithItsTexts) {
  const Bytes good = Saved(NoisePicture(8, 8));
  // Keeps the header and packed data of a good file and replaces the two sizes at offsets 28 and
  // 32. The right unpacked size is 8 x 8 x 4 = 256, so 255 is wrong by one byte, and the other
  // cases spoil only the packed length.
  const auto packed = [&](int32_t sourceSize, int32_t packedSize) {
    Bytes b(good.begin(), good.begin() + 28);
    PutI32(b, sourceSize);
    PutI32(b, packedSize);
    b.insert(b.end(), good.begin() + 36, good.end());
    return b;
  };
  Bytes negativePage = Header(1, 1, 2, {0, 0, 0, 0, 8}, 0);
  PutI32(negativePage, -5);
  Bytes badDepth = Header(1, 1, 1, {4, 0, 0, 0, 0}, 0);
  badDepth.push_back(0);
  Bytes otherCodec = Header(1, 1, 1, {8, 8, 8, 8, 0}, 2);
  Bytes flipped = good;
  flipped[40] ^= 0x40;
  const struct {
    Bytes file;
    const char* message;
  } cases[] = {
      {Bytes(good.begin(), good.begin() + 20), "Image file is corrupted"},
      {Bytes(good.begin(), good.end() - 3), "Unable to decompress"},
      {packed(255, static_cast<int32_t>(good.size() - 36)), "Unable to decompress"},
      {packed(256, -1), "Unable to decompress"},
      {packed(256, 0), "Unable to decompress"},
      {packed(256, 1 << 30), "Unable to decompress"},
      {negativePage, "Image file is corrupted"},
      {badDepth, "Image file is corrupted"},
      {otherCodec, "No suitable codec found"},
      {Saved(TBitmap32(1, 1)), "Requested non-existing page"},
  };
  for (const auto& c : cases) {
    // Only the last case asks for page 1; its file is intact and has the single page 0.
    const int page = std::string(c.message) == "Requested non-existing page" ? 1 : 0;
    try {
      Loaded(c.file, page);
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const ERasterError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
  // Byte 40 lies in the packed data, which starts at 36. The changed bit may still decode to some
  // picture, so both a load and an ERasterError pass; any other exception fails the test.
  try {
    Loaded(flipped);
  } catch (const ERasterError&) {
  }
}

TEST(HckImage, RefusesSizesPastThePixelCap) {
  // Both files end after the header, so the refusal rests on the sizes alone. 2^20 x 2^20 is 2^40
  // pixels, which a 32-bit product would turn into 0.
  for (auto [w, h] : {std::pair{-1, 5}, std::pair{1 << 20, 1 << 20}}) {
    Bytes file = Header(w, h, 1, {8, 8, 8, 8, 0}, 0);
    EXPECT_THROW(Loaded(file), platform::ESetsize);
  }
}

TEST(HckImage, GoesThroughTheFilerByExtensionAfterItsContentCheck) {
  testsupport::TempDir dir;
  engine::RegisterRasterFormats();
  const TBitmap32 picture = NoisePicture(7, 3);
  engine::TdtpImageFiler saver;
  saver.SetFileName(dir / "p.HCK");
  saver.SaveBitmap(&picture);
  engine::TdtpImageFiler loader;
  loader.SetFileName(dir / "p.HCK");
  TBitmap32 bitmap;
  loader.LoadBitmap(&bitmap);
  EXPECT_STREQ(loader.Raster()->RasterClass().ClassName, "THckImage");
  ExpectSamePixels(bitmap, picture);

  // Other bytes under the name go on to the content probe, which ends at the BMP reader.
  testsupport::WriteFileBytes(dir / "q.hck", "not a picture");
  engine::TdtpImageFiler other;
  other.SetFileName(dir / "q.hck");
  EXPECT_ANY_THROW(other.LoadBitmap(&bitmap));
  // The reader tried last stays available after the failed load.
  EXPECT_STREQ(other.Raster()->RasterClass().ClassName, "TdtpBmpFormat");
}

}  // namespace
