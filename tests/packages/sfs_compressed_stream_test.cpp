/*
 * Checks that files in a container can be held compressed in blocks and still behave as plain byte
 * streams. A test writes through TSFSFileStream, which packs and unpacks, and then looks at the
 * same name through TSFSUserFileStream, which hands back the stored bytes. Writers sit in inner
 * scopes so that they are closed before the stored bytes are examined; where Reopen follows, what
 * is read afterwards comes from the file on disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_user_file_stream.h"
#include "packages/container/single_file_system.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kReadWrite = 2;

// Repeats an 11-byte phrase and raises its characters by one after each 100000 bytes, so the data
// packs well and yet differs between blocks: byte 0 is 'a', and byte 100001, again the first of
// the phrase, is 'b'.
Bytes Sample(size_t size) {
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>("album page "[i % 11] + i / 100000);
  return out;
}

Bytes ReadStream(platform::TStream& stream) {
  Bytes out(static_cast<size_t>(stream.Size()));
  stream.SetPosition(0);
  EXPECT_EQ(stream.Read(out.data(), out.size()), out.size());
  return out;
}

class SfsCompressedStreamTest : public ::testing::Test {
 protected:
  void Create(uint8_t containerLevel = 0) {
    fs = std::make_unique<TSingleFileSystem>(path, kModeCreate, "", "", "", containerLevel);
  }
  void Reopen() {
    // The old container must be closed first; the assignment alone would build the new one while
    // the old still had the file open.
    fs.reset();
    fs = std::make_unique<TSingleFileSystem>(path, kReadWrite);
  }
  int32_t RawInt(const Bytes& raw, size_t at) {
    int32_t v;
    std::memcpy(&v, raw.data() + at, 4);
    return v;
  }

  testsupport::TempDir dir;
  std::filesystem::path path = dir / "store.nvc2";
  std::unique_ptr<TSingleFileSystem> fs;
};

TEST_F(SfsCompressedStreamTest, LevelOneFileIsStoredInBlocksAndReadsBack) {
  Create();
  // 3000000 bytes make five full blocks of 524288 and a sixth of 378560, hence the count of 6
  // checked below.
  const Bytes data = Sample(3000000);
  {
    TSFSFileStream stream(fs.get(), "big.bin", kModeCreate, "", "", "", 1);
    EXPECT_EQ(stream.Write(data.data(), data.size()), data.size());
    EXPECT_EQ(stream.Level(), 1);
  }
  Reopen();
  TSFSUserFileStream raw(fs.get(), "big.bin", 0, "", "", "");
  const Bytes stored = ReadStream(raw);
  ASSERT_GE(stored.size(), 128u);
  EXPECT_EQ(std::memcmp(stored.data(), "AACS", 4), 0);
  EXPECT_EQ(RawInt(stored, 4), 524288);
  EXPECT_EQ(RawInt(stored, 8), 6);
  EXPECT_LT(stored.size(), data.size() / 4);

  TSFSFileStream stream(fs.get(), "big.bin", kReadWrite);
  EXPECT_EQ(stream.Level(), 1);
  EXPECT_EQ(stream.Size(), 3000000);
  EXPECT_EQ(ReadStream(stream), data);

  // A write in the middle of block 2 changes just those bytes.
  const std::string patch = "edited";
  // Position 1048583 is the eighth byte of block 2 and the six bytes end well inside it, so the
  // rest of that block has to come back as it was.
  stream.SetPosition(2 * 524288 + 7);
  stream.Write(patch.data(), patch.size());
  Bytes expected = data;
  std::memcpy(expected.data() + 2 * 524288 + 7, patch.data(), patch.size());
  EXPECT_EQ(ReadStream(stream), expected);
}

TEST_F(SfsCompressedStreamTest, LevelZeroTakesTheContainersLevel) {
  Create(8);
  const Bytes data = Sample(200000);
  {
    TSFSFileStream stream(fs.get(), "a.bin", kModeCreate);
    stream.Write(data.data(), data.size());
    EXPECT_EQ(stream.Level(), 8);
  }
  Reopen();
  TSFSFileStream stream(fs.get(), "a.bin", 0);
  EXPECT_EQ(stream.Level(), 8);
  EXPECT_EQ(ReadStream(stream), data);
}

TEST_F(SfsCompressedStreamTest, PlainFilesStayPlain) {
  Create();
  const Bytes data = Sample(1000);
  {
    TSFSFileStream stream(fs.get(), "p.bin", kModeCreate);
    stream.Write(data.data(), data.size());
  }
  TSFSUserFileStream raw(fs.get(), "p.bin", 0, "", "", "");
  EXPECT_EQ(ReadStream(raw), data);
  TSFSFileStream stream(fs.get(), "p.bin", 0);
  EXPECT_EQ(stream.Level(), 0);
}

// A damaged extra offset in the header of a compressed file: opening it read-write reads no
// block and grows neither the file nor the container.
TEST_F(SfsCompressedStreamTest, ADamagedHeaderOffsetNeverGrowsTheContainer) {
  Create();
  const Bytes data = Sample(700000);
  {
    TSFSFileStream stream(fs.get(), "big.bin", kModeCreate, "", "", "", 1);
    stream.WriteBuffer(data.data(), data.size());
  }
  int64_t rawSize = 0;
  {
    TSFSUserFileStream raw(fs.get(), "big.bin", kReadWrite, "", "", "");
    rawSize = raw.Size();
    const int32_t offset = 1 << 30;
    raw.SetPosition(19);
    raw.WriteBuffer(&offset, sizeof offset);
  }
  Reopen();
  // Taken after the reopen and before the damaged file is opened, so growth caused by that
  // opening, or by the close at the end of the scope, would show.
  const int64_t containerSize = fs->GetFileSystemSize();
  {
    TSFSFileStream stream(fs.get(), "big.bin", kReadWrite);
    EXPECT_EQ(stream.Size(), 0);
  }
  EXPECT_EQ(fs->GetFileSystemSize(), containerSize);
  TSFSUserFileStream raw(fs.get(), "big.bin", 0, "", "", "");
  EXPECT_EQ(raw.Size(), rawSize);
}

}  // namespace
}  // namespace packages
