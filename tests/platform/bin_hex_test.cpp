/*
 * Checks that hex text decodes to bytes and that characters which are no hex digits are skipped.
 */
#include "platform/bin_hex.h"

#include <gtest/gtest.h>

namespace {

TEST(BinHex, DecodesDigitPairsAndSkipsEverythingElse) {
  EXPECT_EQ(platform::BinHexDecode("41 42\r\n4a6b"), "ABJk");
  EXPECT_EQ(platform::BinHexDecode("00ff7"), std::string("\0\xff", 2));  // a lone digit is dropped
  EXPECT_EQ(platform::BinHexDecode("xyz"), "");
}

}  // namespace
