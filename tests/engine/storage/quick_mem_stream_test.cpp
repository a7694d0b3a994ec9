#include "engine/storage/quick_mem_stream.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::TQuickMemStream;
using platform::TSeekOrigin;

TEST(QuickMemStream, GrowsInStepsOfFour) {
  TQuickMemStream stream;
  const std::vector<uint8_t> bytes(40000, 7);
  EXPECT_EQ(stream.Write(bytes.data(), 10000), 10000u);
  EXPECT_EQ(stream.Capacity(), 32768);
  EXPECT_EQ(stream.Write(bytes.data(), 40000), 40000u);
  EXPECT_EQ(stream.Capacity(), 131072);
  EXPECT_EQ(stream.Size(), 50000);
}

TEST(QuickMemStream, SeeksWithoutClampingAndReadsWithin) {
  TQuickMemStream stream;
  const uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
  stream.Write(bytes, sizeof bytes);
  EXPECT_EQ(stream.Seek(-4, TSeekOrigin::soEnd), 2);
  uint8_t got[8] = {};
  EXPECT_EQ(stream.Read(got, 8), 4u);
  EXPECT_EQ(got[0], 3);
  EXPECT_EQ(stream.Read(got, 1), 0u);
  EXPECT_EQ(stream.Seek(-10, TSeekOrigin::soBeginning), -10);
  EXPECT_EQ(stream.Read(got, 1), 0u);
  EXPECT_EQ(stream.Write(bytes, 1), 0u);
  EXPECT_EQ(stream.Size(), 6);
}

TEST(QuickMemStream, GapPastTheEndReadsAsZeros) {
  TQuickMemStream stream;
  std::vector<uint8_t> ones(100, 0xFF);
  stream.Write(ones.data(), ones.size());
  stream.SetSize(10);  // the block still holds the old bytes past the end
  stream.Seek(50, TSeekOrigin::soBeginning);
  const uint8_t last = 9;
  stream.Write(&last, 1);
  stream.SetPosition(0);
  std::vector<uint8_t> got(51);
  ASSERT_EQ(stream.Read(got.data(), got.size()), 51u);
  for (int i = 10; i < 50; ++i) EXPECT_EQ(got[i], 0) << i;
  EXPECT_EQ(got[50], 9);
  stream.SetSize(80);
  stream.SetPosition(51);
  EXPECT_EQ(stream.Read(got.data(), 29), 29u);
  EXPECT_EQ(got[0], 0);
}

TEST(QuickMemStream, ShrinkingMovesAPositionPastTheEnd) {
  TQuickMemStream stream;
  const std::vector<uint8_t> bytes(20, 1);
  stream.Write(bytes.data(), bytes.size());
  stream.SetSize(5);
  EXPECT_EQ(stream.Position(), 5);
  EXPECT_EQ(stream.Capacity(), 8192);
}

}  // namespace
