/*
 * Checks Base64 encoding and decoding against fixed pairs, the decoder's handling of irregular
 * text, and a long round trip.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

TEST(Base64, KnownVectorsBothWays) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string("\0\xff\x10", 3), "AP8Q"},
  };
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64Encode(bytes), text);
    EXPECT_EQ(Base64Decode(text), bytes) << text;
  }
}

TEST(Base64, DecodingSkipsBreaksStopsAtPaddingAndDropsAnIncompleteGroup) {
  EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(Base64Decode("Zm 9vY\tmFy"), "foobar");
  EXPECT_EQ(Base64Decode("Zm8=Zm9v"), "fo");
  // The last group has two characters instead of four, so its b is lost.
  EXPECT_EQ(Base64Decode("Zm9vYm"), "foo");
}

TEST(Base64, LongInputRoundTrips) {
  std::string bytes;
  // 131 is odd, so 256 steps in a row give each byte value once; 10000 bytes also leave one over
  // after groups of three.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>(i * 131 % 256);
  EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
}

}  // namespace
}  // namespace platform
