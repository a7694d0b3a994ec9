/*
 * Checks the in-memory and file streams through their shared habits: a position that reads and
 * writes advance, short counts at the end, and exceptions where a full transfer or a valid
 * position is impossible. The memory stream is first probed by hand, then compared with a plain
 * vector over a series of writes. The file test writes a file, reopens it and copies its tail into
 * a memory stream.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

using platform::EStreamError;
using platform::TFileMode;
using platform::TFileStream;
using platform::TMemoryStream;
using platform::TSeekOrigin;

TEST(MemoryStream, GrowsOnWriteAndFillsGapsWithZeros) {
  TMemoryStream stream;
  stream.WriteBuffer("ab", 2);
  stream.Seek(2, TSeekOrigin::soCurrent);
  stream.WriteBuffer("c", 1);
  EXPECT_EQ(stream.Size(), 5);
  // The length 5 is given because the literal holds zeros; without it the string would end after
  // "ab".
  EXPECT_EQ(std::string(stream.Bytes().begin(), stream.Bytes().end()), std::string("ab\0\0c", 5));
  stream.SetPosition(3);
  char buffer[4] = {};
  // Only offsets 3 and 4 are left of the five bytes, so a request for 4 gives 2.
  EXPECT_EQ(stream.Read(buffer, 4), 2u);
  EXPECT_EQ(stream.Read(buffer, 4), 0u);
  EXPECT_EQ(stream.Remaining(), 0);
  EXPECT_THROW(stream.ReadBuffer(buffer, 1), EStreamError);
  // Six back from a size of 5 would be position -1.
  EXPECT_THROW(stream.Seek(-6, TSeekOrigin::soEnd), EStreamError);
  stream.SetSize(1);
  // The position stood at 5 and is pulled back to the new end.
  EXPECT_EQ(stream.Position(), 1);
}

// Writes inside, across and past the end, some after a gap, of sizes that make the stream grow
// several times, with room reserved between them: the bytes always those of a plain model.
TEST(MemoryStream, WritesMatchAPlainModelAcrossGrowth) {
  struct TStep {
    size_t Position;
    size_t Count;
    int64_t Reserve;  // before the write; 0 for none
  };
  const std::vector<TStep> steps = {{0, 3, 0},
                                    {3, 5, 0},
                                    {2, 10, 0},
                                    {20, 1, 0},
                                    {30, 0, 0},
                                    {21, 5000, 0},
                                    {100, 3 << 20, 0},
                                    {7, 4, int64_t{10} << 20},
                                    {(3 << 20) + 100, 10, 0},
                                    {50, 1 << 20, 2},
                                    {(3 << 20) + 120, 1 << 20, 0}};
  TMemoryStream stream;
  std::vector<uint8_t> model;
  uint8_t next = 1;
  for (const TStep& step : steps) {
    std::vector<uint8_t> bytes(step.Count);
    for (uint8_t& b : bytes) b = next++;
    if (step.Reserve) {
      // The later reserve of 2 is far below the current size and must not cut the contents.
      stream.Reserve(step.Reserve);
      ASSERT_EQ(stream.Bytes(), model) << "reserving changes no byte";
    }
    stream.SetPosition(static_cast<int64_t>(step.Position));
    EXPECT_EQ(stream.Write(bytes.data(), bytes.size()), bytes.size());
    // An empty write at 30 moves the position but leaves the size at 21, so the model must not
    // grow either.
    if (step.Count > 0) {
      model.resize(std::max(model.size(), step.Position + step.Count));
      std::copy(bytes.begin(), bytes.end(), model.begin() + static_cast<ptrdiff_t>(step.Position));
    }
    EXPECT_EQ(stream.Position(), static_cast<int64_t>(step.Position + step.Count));
    ASSERT_EQ(stream.Bytes(), model) << "after writing " << step.Count << " at " << step.Position;
  }
}

TEST(FileStream, CreatesReadsAndReportsOpenFailures) {
  testsupport::TempDir dir;
  {
    TFileStream out(dir / "f.bin", TFileMode::fmCreate);
    out.WriteBuffer("hello", 5);
  }
  TFileStream in(dir / "f.bin", TFileMode::fmOpenRead);
  EXPECT_EQ(in.Size(), 5);
  in.SetPosition(1);
  TMemoryStream copy;
  // A count of 0 copies from the current position to the end: 5 - 1 = 4 bytes.
  EXPECT_EQ(copy.CopyFrom(in, 0), 4);
  EXPECT_EQ(std::string(copy.Bytes().begin(), copy.Bytes().end()), "ello");
  EXPECT_EQ(in.Write("x", 1), 0u) << "read-only";
  try {
    TFileStream missing(dir / "none", TFileMode::fmOpenRead);
    FAIL();
  } catch (const platform::EFOpenError& e) {
    EXPECT_EQ(
        std::string(e.what()).rfind("Cannot open file \"" + (dir / "none").string() + "\". ", 0),
        0u);
  }
}

}  // namespace
