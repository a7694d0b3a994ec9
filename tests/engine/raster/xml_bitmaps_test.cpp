/*
 * Tests storing bitmaps and byte streams in XML as a packed block beside its unpacked and packed
 * sizes. Some tests write an element and read it back; others build the element by hand, to reach
 * the hexadecimal form or to give sizes and data that do not agree. They also pin down what
 * happens to the caller's target: a missing element or a zero size leaves it alone, and so does a
 * refused block.
 */
#include "engine/raster/xml_bitmaps.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/raster/bmp_codec.h"
#include "engine/raster/hck_codecs.h"
#include "engine/raster/raster_error.h"
#include "platform/base64.h"

namespace {

using engine::ERasterError;
using platform::TBitmap32;
using platform::TMemoryStream;

TBitmap32 FourColours() {
  TBitmap32 bitmap(2, 2);
  bitmap.SetPixel(0, 0, platform::clRed32);
  bitmap.SetPixel(1, 0, platform::clGreen32);
  bitmap.SetPixel(0, 1, platform::clBlue32);
  bitmap.SetPixel(1, 1, platform::Color32(10, 20, 30));
  return bitmap;
}

// An element with the given texts; Buffer left out when buffer is null.
pugi::xml_node Element(pugi::xml_document& doc, const char* source, const char* packed,
                       const char* buffer) {
  pugi::xml_node element = doc.append_child("Root").append_child("pic");  // found without case
  element.append_child("SourceSize").text().set(source);
  element.append_child("CompressedSize").text().set(packed);
  if (buffer) element.append_child("Buffer").text().set(buffer);
  // The returned handle points into doc, so doc must outlive it.
  return doc.child("Root");
}

TEST(XmlBitmaps, EmptyStreamsAndMissingElementsDoNothing) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  TMemoryStream empty;
  engine::WriteCompressedStreamToXml(root, "Pic", &empty);
  // An empty stream must not leave even an empty element behind.
  EXPECT_FALSE(root.first_child());
  std::unique_ptr<TBitmap32> bitmap;
  engine::ReadBitmapFromXml(root, "Pic", bitmap);
  EXPECT_EQ(bitmap, nullptr);
}

TEST(XmlBitmaps, TwentyFourBitBitmapRoundTrips) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  const TBitmap32 picture = FourColours();
  engine::WriteBitmapToXml(root, "Pic", &picture);
  TMemoryStream bmp;
  engine::SaveBmpToStream(bmp, picture, 24);
  // SourceSize is the unpacked length of the whole BMP stream, not of its pixels alone.
  EXPECT_EQ(root.child("Pic").child("SourceSize").text().as_llong(), bmp.Size());
  std::unique_ptr<TBitmap32> bitmap;
  engine::ReadBitmapFromXml(root, "Pic", bitmap);
  ASSERT_NE(bitmap, nullptr);
  ASSERT_EQ(bitmap->Width(), 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(bitmap->Pixel(x, y), picture.Pixel(x, y));
}

TEST(XmlBitmaps, ThirtyTwoBitPlanesKeepAlpha) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Root");
  TBitmap32 picture = FourColours();
  picture.SetPixel(1, 1, 0x80102030);
  TMemoryStream bmp;
  engine::SaveBmpToStream(bmp, picture, 32);
  // The planes are separated in place over the whole BMP stream, headers included, before packing,
  // and ReadBitmap32FromXml has to undo this after unpacking.
  engine::SeparatePlanes(bmp.Memory(), bmp.Memory(), bmp.Bytes().size(), 4);
  engine::WriteCompressedStreamToXml(root, "Pic", &bmp);
  auto bitmap = std::make_unique<TBitmap32>();
  TBitmap32* same = bitmap.get();
  engine::ReadBitmap32FromXml(root, "Pic", bitmap);
  // An existing bitmap is filled and not replaced, so pointers to it stay valid.
  EXPECT_EQ(bitmap.get(), same);
  EXPECT_EQ(bitmap->Pixel(1, 1), 0x80102030u);
}

TEST(XmlBitmaps, ReadsTheBinHexForm) {
  std::vector<uint8_t> source = {1, 2, 3, 4, 5, 5, 5, 5};
  // The packer gets a copy, so source stays intact as the expected result.
  std::vector<uint8_t> scratch = source;
  const std::vector<uint8_t> packed = engine::HckPack(scratch.data(), scratch.size());
  std::string hex;
  for (uint8_t b : packed) {
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02X", b);
    hex += pair;
    if (hex.size() % 40 == 0) hex += "\n";
  }
  pugi::xml_document doc;
  const pugi::xml_node root = Element(doc, "8", std::to_string(packed.size()).c_str(), hex.c_str());
  TMemoryStream stream;
  ASSERT_TRUE(engine::ReadCompressedStreamFromXml(root, "Pic", &stream,
                                                  engine::TXmlBinaryEncoding::xbeBinHex));
  EXPECT_EQ(stream.Bytes(), source);
  // The stream is handed back at its start, so a caller can read the data straight away.
  EXPECT_EQ(stream.Position(), 0);
}

TEST(XmlBitmaps, ZeroSizesAreIgnored) {
  pugi::xml_document doc;
  // A packed size of zero counts as no data and not as an error, even though a source size and a
  // buffer are present.
  const pugi::xml_node root = Element(doc, "70", "0", "AAAA");
  TMemoryStream stream(std::vector<uint8_t>{9});
  EXPECT_FALSE(engine::ReadCompressedStreamFromXml(root, "Pic", &stream));
  EXPECT_EQ(stream.Size(), 1);
}

TEST(XmlBitmaps, RefusesSizesAndBuffersThatCannotBeRight) {
  std::vector<uint8_t> scratch(100, 3);
  const std::vector<uint8_t> packed = engine::HckPack(scratch.data(), scratch.size());
  const std::string good = platform::Base64Encode(std::string(packed.begin(), packed.end()));
  const std::string count = std::to_string(packed.size());
  std::string flipped = std::string(packed.begin(), packed.end());
  // Changes one bit and keeps the length, so the declared sizes still agree with the buffer and
  // the damage has to be found while unpacking.
  flipped[1] ^= 0x10;
  // Each row differs in one value from the valid set of 100, count and good, so a row that does
  // not throw points to the check that let it through.
  const struct {
    std::string source, packed, buffer;
  } cases[] = {
      {"-5", count, good},                               // negative
      {"12abc", count, good},                            // no number
      {"2000000000000", count, good},                    // past any bitmap
      {"100000000", count, good},                        // more than the block can expand to
      {"100", "100000", good},                           // packed size past the worst case
      {"100", std::to_string(packed.size() + 1), good},  // more than the buffer holds
      {"100", count, platform::Base64Encode(flipped)},   // does not unpack to 100 bytes
      {"99", count, good},
  };
  for (const auto& c : cases) {
    pugi::xml_document doc;
    const pugi::xml_node root = Element(doc, c.source.c_str(), c.packed.c_str(), c.buffer.c_str());
    TMemoryStream stream(std::vector<uint8_t>{9});
    EXPECT_THROW(engine::ReadCompressedStreamFromXml(root, "Pic", &stream), ERasterError)
        << c.source;
    // The old byte must survive, so the reader may not alter the target before the block has
    // unpacked to the declared size.
    EXPECT_EQ(stream.Bytes(), std::vector<uint8_t>{9});
  }
}

}  // namespace
