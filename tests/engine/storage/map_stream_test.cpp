#include "engine/storage/map_stream.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using engine::TMapStream;
using platform::TSeekOrigin;

TEST(MapStream, RefusesAPageSizeOfZero) {
  try {
    TMapStream stream(0);
    FAIL();
  } catch (const engine::EMapStreamError& e) {
    EXPECT_STREQ(e.what(), "Memory map page size is zero");
  }
}

TEST(MapStream, WritesAndReadsAcrossPageBorders) {
  TMapStream stream(16);
  std::vector<uint8_t> bytes(100);
  std::iota(bytes.begin(), bytes.end(), 0);
  stream.SetPosition(5);
  EXPECT_EQ(stream.Write(bytes.data(), bytes.size()), 100u);
  EXPECT_EQ(stream.Size(), 105);
  EXPECT_EQ(stream.PageCount(), 7);

  std::vector<uint8_t> back(200, 0xEE);
  stream.SetPosition(0);
  EXPECT_EQ(stream.Read(back.data(), back.size()), 105u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(back[i], 0);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(back[5 + i], i);
  EXPECT_EQ(stream.Read(back.data(), 1), 0u);
}

TEST(MapStream, GrowsAndShrinksInWholePagesWithZerosAfterAShrink) {
  TMapStream stream(16);
  const std::vector<uint8_t> ones(40, 1);
  stream.WriteBuffer(ones.data(), ones.size());
  stream.SetSize(20);
  EXPECT_EQ(stream.PageCount(), 2);
  EXPECT_EQ(stream.Position(), 20);
  stream.SetSize(48);
  std::vector<uint8_t> back(48);
  stream.SetPosition(0);
  stream.ReadBuffer(back.data(), back.size());
  for (int i = 0; i < 48; ++i) ASSERT_EQ(back[i], i < 20 ? 1 : 0) << i;
  stream.SetSize(0);
  EXPECT_EQ(stream.PageCount(), 0);
}

TEST(MapStream, SeekBeyondTheEndGrowsTheStream) {
  TMapStream stream;
  const char text[] = "abc";
  stream.WriteBuffer(text, 3);
  EXPECT_EQ(stream.Seek(100, TSeekOrigin::soEnd), 103);
  EXPECT_EQ(stream.Size(), 103);
  EXPECT_EQ(stream.Seek(-3, TSeekOrigin::soCurrent), 100);
  EXPECT_THROW(stream.Seek(-1, TSeekOrigin::soBeginning), platform::EStreamError);
}

}  // namespace
