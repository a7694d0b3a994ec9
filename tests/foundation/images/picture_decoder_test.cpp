#include "foundation/images/picture_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/memory_stream.h"

namespace foundation {
namespace {

std::string Le32(uint32_t v) {
  std::string bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes += char(v >> shift);
  return bytes;
}

// The signature and IHDR of a 7 x 5 PNG, as far as its size (24 bytes).
std::string PngStart() {
  return std::string("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\0\x07\0\0\0\x05", 24);
}

// A BMP file header and the start of a 40-byte info header of 7 x 5 (26 bytes).
std::string BmpStart() { return "BM" + std::string(12, '\0') + Le32(40) + Le32(7) + Le32(5); }

// The same with an OS/2 12-byte core header and 16-bit sides (22 bytes).
std::string Os2BmpStart() {
  return "BM" + std::string(12, '\0') + Le32(12) + std::string("\x07\0\x05\0", 4);
}

TPictureSize SizeOf(const std::string& bytes) {
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  return TPictureDecoder::ReadSize(stream);
}

TEST(PictureDecoder, HeadersCutBeforeTheSizeAreRefused) {
  struct Case {
    const char* name;
    std::string whole;
  };
  const Case cases[] = {{"png", PngStart()}, {"bmp", BmpStart()}, {"os2 bmp", Os2BmpStart()}};
  for (const Case& c : cases) {
    const TPictureSize size = SizeOf(c.whole);
    EXPECT_EQ(size.Width, 7) << c.name;
    EXPECT_EQ(size.Height, 5) << c.name;
    for (size_t length = 4; length < c.whole.size(); ++length) {
      try {
        SizeOf(c.whole.substr(0, length));
        ADD_FAILURE() << c.name << " cut at " << length << " gave a size";
      } catch (const EPictureDecode& error) {
        EXPECT_STREQ(error.what(), "Picture header is truncated") << c.name << " " << length;
      }
    }
  }
}

}  // namespace
}  // namespace foundation
