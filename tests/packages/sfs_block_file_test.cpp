/*
 * Exercises TSFSBlockFile, a seekable stream that keeps its data as a chain of separately
 * compressed blocks inside a raw stream, here a TMemoryStream. The raw bytes begin with a 128-byte
 * header that holds the signature, block size, block count and level; each block then has a
 * 16-byte header with packed size, unpacked size, crc and a link to the next block. A typical test
 * writes sample data and opens another TSFSBlockFile on the same raw bytes, so that what it checks
 * comes from the stored form and not from the writer's memory. Others patch or cut those bytes to
 * see whether the damage shows at loading or when a block is read.
 */
#include "packages/container/sfs_block_file.h"

#include <bzlib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "packages/container/sfs_compress_buffer.h"
#include "packages/container/sfs_error.h"
#include "platform/memory_stream.h"

namespace packages {
namespace {

using Bytes = std::vector<uint8_t>;
using platform::TMemoryStream;
using platform::TSeekOrigin;

// Repeats a 16-character text with small random shifts, so that it compresses without being
// trivial. The same seed gives the same bytes again within a build.
Bytes Sample(size_t size, unsigned seed = 1) {
  std::mt19937 rng(seed);
  Bytes out(size);
  for (size_t i = 0; i < size; ++i)
    out[i] = static_cast<uint8_t>("photo book page "[(i + rng() % 3) % 16] + (rng() % 4 == 0));
  return out;
}

// Copied with memcpy because fields may lie at unaligned offsets such as 19. The value is read in
// the byte order of the machine, and at + 4 must not pass the end of raw.
int32_t Int32At(const Bytes& raw, size_t at) {
  int32_t v;
  std::memcpy(&v, raw.data() + at, 4);
  return v;
}

// The returned copy is taken before file is destroyed, so Write alone has to leave a complete
// header and chain in raw; nothing may wait for the destructor.
Bytes WriteCompressed(TMemoryStream& raw, uint8_t level, const Bytes& data, bool relative = true) {
  TSFSBlockFile file(raw, relative, level);
  EXPECT_EQ(file.Write(data.data(), data.size()), data.size());
  return raw.Bytes();
}

Bytes ReadAll(TSFSBlockFile& file) {
  Bytes out(static_cast<size_t>(file.Size()));
  // The position may be anywhere after earlier reads and writes, so it is set back first.
  file.Seek(0, TSeekOrigin::soBeginning);
  EXPECT_EQ(file.Read(out.data(), out.size()), out.size());
  return out;
}

// Cuts the packed bytes of one block out of raw, behind the block's header. The positions come
// from file, so raw must be a copy taken since the last change of layout, and index must be below
// BlockCount.
Bytes PackedOfBlock(const Bytes& raw, TSFSBlockFile& file, size_t index) {
  const auto at = static_cast<size_t>(file.BlockPosition(index)) + TSFSBlockFile::kBlockHeaderSize;
  return Bytes(raw.begin() + static_cast<long>(at),
               raw.begin() +
                   static_cast<long>(at + static_cast<size_t>(file.BlockHeader(index).PackedSize)));
}

TEST(SFSBlockFile, LevelOneHeaderAndBlocksArePlainZlib) {
  const Bytes data = Sample(3000000);
  TMemoryStream raw;
  const Bytes stored = WriteCompressed(raw, 1, data);
  ASSERT_EQ(std::memcmp(stored.data(), "AACS", 4), 0);
  EXPECT_EQ(Int32At(stored, 4), 524288);
  // 3000000 bytes at 524288 per block make five full blocks and a sixth with 3000000 - 5 * 524288
  // = 378560 bytes.
  EXPECT_EQ(Int32At(stored, 8), 6);
  EXPECT_EQ(Int32At(stored, 12), 0x40000000);
  EXPECT_EQ(stored[16], 1);
  EXPECT_EQ(Int32At(stored, 19), 0);

  // Opened without a level: block size and level are taken from the stored header.
  TSFSBlockFile file(raw, true);
  ASSERT_EQ(file.BlockCount(), 6u);
  EXPECT_EQ(file.BlockHeader(5).UnpackedSize, 378560);
  EXPECT_EQ(file.BlockPosition(0), 128);
  EXPECT_EQ(file.BlockPosition(1), 128 + file.BlockHeader(0).Link);
  // A relative link counts from the start of its own block header, so it is the 16 header bytes
  // plus the packed data.
  EXPECT_EQ(file.BlockHeader(0).Link, 16 + file.BlockHeader(0).PackedSize);
  const Bytes packed = PackedOfBlock(stored, file, 0);
  Bytes block0(524288);
  uLongf length = static_cast<uLongf>(block0.size());
  // Plain zlib unpacks the block on its own, which shows that a block needs neither its neighbours
  // nor a wrapper.
  ASSERT_EQ(uncompress(block0.data(), &length, packed.data(), static_cast<uLong>(packed.size())),
            Z_OK);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 524288), block0);
  EXPECT_EQ(ReadAll(file), data);
  EXPECT_GT(file.CompressionRatio(), 50.0);
}

TEST(SFSBlockFile, LevelEightBlocksArePlainBzip2) {
  const Bytes data = Sample(3000000, 2);
  TMemoryStream raw;
  const Bytes stored = WriteCompressed(raw, 8, data);
  EXPECT_EQ(Int32At(stored, 4), 1048576);
  // 3000000 bytes at 1048576 per block: two full blocks and a partial third.
  EXPECT_EQ(Int32At(stored, 8), 3);
  TSFSBlockFile file(raw, true);
  const Bytes packed = PackedOfBlock(stored, file, 0);
  Bytes block0(1048576);
  unsigned length = static_cast<unsigned>(block0.size());
  ASSERT_EQ(
      BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(block0.data()), &length,
                                 const_cast<char*>(reinterpret_cast<const char*>(packed.data())),
                                 static_cast<unsigned>(packed.size()), 0, 0),
      BZ_OK);
  EXPECT_EQ(Bytes(data.begin(), data.begin() + 1048576), block0);
  EXPECT_EQ(ReadAll(file), data);
}

TEST(SFSBlockFile, EveryLevelRoundTripsWithItsBlockSize) {
  struct Case {
    uint8_t level;
    uint32_t blockSize;
    uint32_t ppmWord;  // 0 for zlib and bzip2
  };
  const Case cases[] = {{1, 524288, 0},       {2, 1048576, 0}, {3, 1048576, 0x6184},
                        {4, 1572864, 0x631C}, {5, 1572864, 0}, {6, 524288, 0x6092},
                        {7, 524288, 0},       {8, 1048576, 0}, {9, 1572864, 0}};
  // Longer than the largest block size, 1572864, so each level has to write at least two blocks.
  const Bytes data = Sample(1700000, 3);
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.level));
    EXPECT_EQ(BlockSizeForLevel(c.level), c.blockSize);
    TMemoryStream raw;
    const Bytes stored = WriteCompressed(raw, c.level, data);
    TSFSBlockFile file(raw, true);
    EXPECT_EQ(file.Level(), c.level);
    EXPECT_EQ(file.BlockSize(), c.blockSize);
    EXPECT_EQ(ReadAll(file), data);
    // Levels 3, 4 and 6 start their packed data with a word of their own, which is compared as
    // stored.
    if (c.ppmWord != 0) {
      EXPECT_EQ(static_cast<uint32_t>(Int32At(PackedOfBlock(stored, file, 0), 0)), c.ppmWord);
    }
  }
  // Level 10 does not exist: the block size falls back to 1048576, but compressing reports false
  // and creating a file throws. Empty input is reported as false too, even at a valid level.
  EXPECT_EQ(BlockSizeForLevel(10), 1048576u);
  Bytes packed;
  EXPECT_FALSE(CompressBuffer(data.data(), data.size(), 10, packed));
  EXPECT_FALSE(CompressBuffer(data.data(), 0, 1, packed));
  TMemoryStream raw;
  EXPECT_THROW(TSFSBlockFile(raw, true, 10), ESFSError);
}

TEST(SFSBlockFile, RandomReadsAndSeeks) {
  const Bytes data = Sample(1300000, 4);
  TMemoryStream raw;
  WriteCompressed(raw, 2, data);
  TSFSBlockFile file(raw, true);
  // The offsets cover three cases: the start; 1048570, where 20 bytes take 6 from block 0 and 14
  // from block 1; and 1299990, where only 10 bytes are left and the read comes back short.
  for (int64_t at : {int64_t{0}, int64_t{1048570}, int64_t{1299990}}) {
    Bytes got(20);
    file.Seek(at, TSeekOrigin::soBeginning);
    const size_t n = file.Read(got.data(), got.size());
    const size_t expected = std::min<size_t>(20, data.size() - static_cast<size_t>(at));
    ASSERT_EQ(n, expected);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<long>(n), data.begin() + at));
  }
  // A seek before the start stops at 0, while one past the end is accepted and the next read
  // returns nothing.
  EXPECT_EQ(file.Seek(-10, TSeekOrigin::soBeginning), 0);
  EXPECT_EQ(file.Seek(-5, TSeekOrigin::soEnd), 1299995);
  file.Seek(10, TSeekOrigin::soEnd);
  Bytes none(4);
  EXPECT_EQ(file.Read(none.data(), none.size()), 0u);
}

TEST(SFSBlockFile, SmallWriteRecompressesOnlyItsBlockUnlessItGrows) {
  // Six blocks, the last one 1000 bytes short. The period of 7 packs very small, so noise written
  // later is sure to make its block grow.
  Bytes data(6 * 524288 - 1000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 7);
  TMemoryStream raw;
  WriteCompressed(raw, 1, data);
  TSFSBlockFile file(raw, true);
  const Bytes before = raw.Bytes();
  std::vector<int64_t> positions;
  for (size_t i = 0; i < 6; ++i) positions.push_back(file.BlockPosition(i));

  // Same byte again: block 2 packs to the same size and stays in place.
  const int64_t middle = 2 * 524288 + 1000;
  file.Seek(middle, TSeekOrigin::soBeginning);
  file.Write(&data[static_cast<size_t>(middle)], 1);
  // A fresh copy, because PackedOfBlock combines these bytes with the positions file holds now.
  const Bytes same = raw.Bytes();
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(file.BlockPosition(i), positions[i]);
  EXPECT_EQ(PackedOfBlock(same, file, 3), PackedOfBlock(before, file, 3));

  // Noise into block 2 makes it grow: blocks 3 to 5 move up behind it.
  std::mt19937 rng(5);
  Bytes noise(20000);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  file.Seek(middle, TSeekOrigin::soBeginning);
  file.Write(noise.data(), noise.size());
  std::copy(noise.begin(), noise.end(), data.begin() + middle);
  EXPECT_EQ(file.BlockPosition(2), positions[2]);
  for (size_t i = 3; i < 6; ++i) {
    EXPECT_GT(file.BlockPosition(i), positions[i]);
    // The moved blocks follow each other without gaps.
    EXPECT_EQ(file.BlockPosition(i),
              file.BlockPosition(i - 1) + 16 + file.BlockHeader(i - 1).PackedSize);
  }
  EXPECT_EQ(ReadAll(file), data);
  // Reading through a new object proves that the moved blocks and their links reached the raw
  // stream and not just the tables in memory.
  TSFSBlockFile reloaded(raw, true);
  EXPECT_EQ(ReadAll(reloaded), data);
}

// A write of many blocks compresses them side by side, in batches: the file holds the same bytes
// as one written block by block.
TEST(SFSBlockFile, ManyBlocksAtOnceAreTheBlocksWrittenOneByOne) {
  for (const uint8_t level : {uint8_t{1}, uint8_t{7}}) {
    SCOPED_TRACE(static_cast<int>(level));
    const size_t block = BlockSizeForLevel(level);
    // Gives 12 blocks at level 1 and 3 at level 7, the last with 77 bytes each time.
    const Bytes data = Sample((level == 1 ? 11 : 2) * block + 77, level);
    TMemoryStream once;
    WriteCompressed(once, level, data);
    TMemoryStream byBlock;
    {
      TSFSBlockFile file(byBlock, true, level);
      // Each write starts on a block boundary and fills one block, so none has to be unpacked and
      // packed again.
      for (size_t at = 0; at < data.size(); at += block)
        file.Write(data.data() + at, std::min(block, data.size() - at));
    }
    // Compares the whole stream, headers and links included.
    EXPECT_EQ(once.Bytes(), byBlock.Bytes());
    TSFSBlockFile reloaded(once, true);
    // Division rounded up, so the 77 bytes count as a block.
    EXPECT_EQ(reloaded.BlockCount(), (data.size() + block - 1) / block);
    EXPECT_EQ(ReadAll(reloaded), data);
  }
}

// An overwrite across more blocks than a batch holds, growing from its second block on: the old
// blocks after it are read before their places are taken, and all move up behind the grown one.
TEST(SFSBlockFile, LongOverwriteThatGrowsMovesEveryFollowingBlock) {
  const size_t block = 524288;
  Bytes data(14 * block - 5);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 5);
  TMemoryStream raw;
  WriteCompressed(raw, 1, data);
  TSFSBlockFile file(raw, true);
  // The overwrite starts inside block 1, which keeps its place even when it grows; block 2 is the
  // first that can move.
  const int64_t firstMoved = file.BlockPosition(2);
  std::mt19937 rng(9);
  Bytes noise(10 * block);
  // Values below 64 carry six random bits per byte: still compressible, but far larger than the
  // repeating pattern they replace.
  for (auto& b : noise) b = static_cast<uint8_t>(rng() % 64);
  // Ten blocks of noise starting 100 bytes into block 1 end 100 bytes into block 11, so eleven
  // blocks are touched and both outer ones keep some old data.
  const int64_t at = block + 100;
  file.Seek(at, TSeekOrigin::soBeginning);
  file.Write(noise.data(), noise.size());
  std::copy(noise.begin(), noise.end(), data.begin() + at);
  EXPECT_GT(file.BlockPosition(2), firstMoved);
  for (size_t i = 2; i < file.BlockCount(); ++i)
    EXPECT_EQ(file.BlockPosition(i),
              file.BlockPosition(i - 1) + 16 + file.BlockHeader(i - 1).PackedSize);
  EXPECT_EQ(ReadAll(file), data);
  TSFSBlockFile reloaded(raw, true);
  EXPECT_EQ(ReadAll(reloaded), data);
}

TEST(SFSBlockFile, SetSizeCutsAndExtends) {
  const uint32_t b = 524288;
  const Bytes data = Sample(3 * b - 77, 6);
  TMemoryStream raw;
  WriteCompressed(raw, 7, data);
  TSFSBlockFile file(raw, true);
  // A cut exactly on a boundary leaves two full blocks and no empty third.
  file.SetSize(2 * b);
  EXPECT_EQ(file.BlockCount(), 2u);
  EXPECT_EQ(file.Size(), 2 * b);
  // Block 1 is cut in the middle: it stays, with 100 bytes of its old content.
  file.SetSize(b + 100);
  EXPECT_EQ(file.BlockCount(), 2u);
  EXPECT_EQ(file.BlockHeader(1).UnpackedSize, 100);
  // A write past the end fills the gap with zeros.
  file.Seek(b + 300, TSeekOrigin::soBeginning);
  const uint8_t tail[3] = {9, 8, 7};
  file.Write(tail, 3);
  Bytes expected(data.begin(), data.begin() + b + 100);
  // Bytes b + 100 to b + 299 were never written and must read as zeros; the old data cut off there
  // may not reappear. With the tail the size is b + 303.
  expected.resize(b + 300, 0);
  expected.insert(expected.end(), tail, tail + 3);
  EXPECT_EQ(ReadAll(file), expected);
  // Growing by two blocks to 3 * b + 303 needs four blocks, and the added range reads as zeros.
  file.SetSize(b + 303 + 2 * b);
  expected.resize(3 * b + 303, 0);
  EXPECT_EQ(file.BlockCount(), 4u);
  TSFSBlockFile reloaded(raw, true);
  EXPECT_EQ(ReadAll(reloaded), expected);
  reloaded.SetSize(0);
  EXPECT_EQ(reloaded.BlockCount(), 0u);
  // Only the 128-byte header is left.
  EXPECT_EQ(raw.Size(), 128);
}

TEST(SFSBlockFile, BadCrcFailsThatBlockOnly) {
  const Bytes data = Sample(3 * 524288, 7);
  TMemoryStream raw;
  WriteCompressed(raw, 1, data);
  int64_t block1;
  {
    TSFSBlockFile file(raw, true);
    block1 = file.BlockPosition(1);
  }
  // Byte 8 of the block header belongs to the crc. The packed data stays intact, so unpacking
  // succeeds and only the comparison with the crc can fail.
  raw.Memory()[block1 + 8] ^= 0x01;
  // Opening succeeds, since block contents are checked when they are read.
  TSFSBlockFile file(raw, true);
  Bytes got(100);
  file.Seek(524288 + 10, TSeekOrigin::soBeginning);
  try {
    file.Read(got.data(), got.size());
    FAIL() << "no error";
  } catch (const ESFSError& e) {
    EXPECT_STREQ(e.what(), "TSFSAdvancedFileStream.LoadBlock - decompression crc error.");
  }
  // The same object goes on reading the blocks on either side after the error.
  for (int64_t at : {int64_t{0}, int64_t{2 * 524288}}) {
    file.Seek(at, TSeekOrigin::soBeginning);
    ASSERT_EQ(file.Read(got.data(), got.size()), got.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + at));
  }
}

TEST(SFSBlockFile, DamagedDataAndSizesAreRefused) {
  // Two blocks: a full one and one of 600000 - 524288 = 75712 bytes.
  const Bytes data = Sample(600000, 8);
  TMemoryStream good;
  const Bytes stored = WriteCompressed(good, 1, data);
  TSFSBlockFile probe(good, true);
  const auto block1 = static_cast<size_t>(probe.BlockPosition(1));

  struct Case {
    const char* name;
    size_t at;
    int32_t value;
    const char* message;  // nullptr: refused at loading
  };
  // Offsets within a block: 0 packed size, 4 unpacked size, 8 crc, 12 link, 16 onwards packed
  // data. So block1 + 20 hits the packed data, an unpacked size of 100 is too small for the 75712
  // bytes that come out, 524289 is one above the block size, and a link of 4 points into the
  // block's own header.
  const Case cases[] = {
      {"packed bytes", block1 + 20, 0x12345678,
       "TSFSAdvancedFileStream.LoadBlock - decompression error."},
      {"short unpacked size", block1 + 4, 100,
       "TSFSAdvancedFileStream.LoadBlock - decompression error."},
      {"unpacked above block size", block1 + 4, 524289, nullptr},
      {"short block before the last", 128 + 4, 1000, nullptr},
      {"link backwards", 128 + 12, 4, nullptr},
      {"block size zero", 4, 0, nullptr},
      {"level ten", 16, 10, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = stored;
    // The level is a single byte; a four-byte copy at 16 would also overwrite offset 19, where the
    // extra offset starts.
    if (std::string(c.name) == "level ten")
      bad[16] = 10;
    else
      std::memcpy(bad.data() + c.at, &c.value, 4);
    TMemoryStream raw(bad);
    if (!c.message) {
      EXPECT_THROW(TSFSBlockFile(raw, true), ESFSError);
      continue;
    }
    // Damage inside a block does not stop the loading and shows once block 1 is read.
    TSFSBlockFile file(raw, true);
    Bytes got(10);
    file.Seek(524288, TSeekOrigin::soBeginning);
    try {
      file.Read(got.data(), got.size());
      FAIL() << "no error";
    } catch (const ESFSError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST(SFSBlockFile, TruncatedChainIsCutAtTheLastCompleteBlockWhenAsked) {
  const Bytes data = Sample(3 * 524288, 9);
  TMemoryStream raw;
  WriteCompressed(raw, 1, data);
  int64_t block2;
  {
    TSFSBlockFile file(raw, true);
    block2 = file.BlockPosition(2);
  }
  // Leaves 10 of the 16 header bytes of block 2, so the chain can be followed only through block
  // 1.
  raw.SetSize(block2 + 10);
  const Bytes damaged = raw.Bytes();
  TSFSBlockFile file(raw, true);
  EXPECT_EQ(file.BlockCount(), 2u);
  EXPECT_TRUE(file.Damaged());
  EXPECT_EQ(raw.Bytes(), damaged) << "loading writes nothing";
  EXPECT_EQ(ReadAll(file), Bytes(data.begin(), data.begin() + 2 * 524288));
  // Loading just notes the damage; this call changes the raw stream, cutting it at the end of
  // block 1 and storing the count 2.
  file.CutDamagedTail();
  EXPECT_FALSE(file.Damaged());
  EXPECT_EQ(raw.Size(), block2);
  EXPECT_EQ(Int32At(raw.Bytes(), 8), 2);
}

// Offsets, links and counts past the data read the complete blocks before them; neither loading
// nor a later write grows the raw file to reach them.
TEST(SFSBlockFile, PointersPastTheDataNeverGrowTheFile) {
  const Bytes data = Sample(3 * 524288, 10);
  TMemoryStream good;
  const Bytes stored = WriteCompressed(good, 1, data);
  TSFSBlockFile probe(good, true);
  const auto block1 = static_cast<size_t>(probe.BlockPosition(1));
  const auto block2 = static_cast<size_t>(probe.BlockPosition(2));

  struct Case {
    const char* name;
    size_t at;
    int32_t value;
    size_t blocksRead;
  };
  // The value 1 << 30 lies far past the data. As extra offset it puts even the first block out of
  // reach, so 0 blocks are read; as the link of block 1 it loses only block 2; as the packed size
  // of block 2 it makes that block incomplete. A count of 5 still gives the 3 blocks that exist.
  const Case cases[] = {
      {"extra offset", 19, 1 << 30, 0},
      {"block count", 8, 5, 3},
      {"link of block 1", block1 + 12, 1 << 30, 2},
      {"packed size of block 2", block2, 1 << 30, 2},
  };
  const Bytes tail(100, 7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bad = stored;
    std::memcpy(bad.data() + c.at, &c.value, 4);
    TMemoryStream raw(bad);
    TSFSBlockFile file(raw, true);
    EXPECT_TRUE(file.Damaged());
    EXPECT_EQ(file.BlockCount(), c.blocksRead);
    EXPECT_EQ(raw.Bytes(), bad) << "loading writes nothing";
    const Bytes complete(data.begin(), data.begin() + static_cast<long>(c.blocksRead * 524288));
    EXPECT_EQ(ReadAll(file), complete);

    // The write goes behind the last complete block, and all of those are full, so the 100 bytes
    // start a new block.
    file.Seek(0, TSeekOrigin::soEnd);
    ASSERT_EQ(file.Write(tail.data(), tail.size()), tail.size());
    // Leaves room for one small block; a write that followed the bad pointer would grow the stream
    // to about 1 GiB.
    EXPECT_LE(raw.Size(), static_cast<int64_t>(stored.size()) + 1000);
    TSFSBlockFile reread(raw, true);
    // The write also replaces the bad count, link or offset, so the stream loads undamaged
    // afterwards.
    EXPECT_FALSE(reread.Damaged());
    Bytes expected = complete;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(ReadAll(reread), expected);
  }
}

TEST(SFSBlockFile, AbsoluteLinksOfOldContainers) {
  const Bytes data = Sample(1200000, 10);
  TMemoryStream raw;
  WriteCompressed(raw, 1, data, false);
  TSFSBlockFile file(raw, false);
  ASSERT_EQ(file.BlockCount(), 3u);
  // With relative false a link holds the next block's position in the raw stream. The last block
  // has no successor and is left out; i + 1 on the left keeps the unsigned count from wrapping.
  for (size_t i = 0; i + 1 < file.BlockCount(); ++i)
    EXPECT_EQ(file.BlockHeader(i).Link, file.BlockPosition(i + 1));
  file.Seek(100, TSeekOrigin::soBeginning);
  Bytes noise(30000);
  std::mt19937 rng(11);
  for (auto& b : noise) b = static_cast<uint8_t>(rng());
  // The noise makes block 0 grow, so the blocks after it move and their absolute links have to be
  // written anew.
  file.Write(noise.data(), noise.size());
  Bytes expected = data;
  std::copy(noise.begin(), noise.end(), expected.begin() + 100);
  TSFSBlockFile reloaded(raw, false);
  for (size_t i = 0; i + 1 < reloaded.BlockCount(); ++i)
    EXPECT_EQ(reloaded.BlockHeader(i).Link, reloaded.BlockPosition(i + 1));
  EXPECT_EQ(ReadAll(reloaded), expected);
}

TEST(SFSBlockFile, OnlyLongFilesStartingWithTheSignatureAreCompressed) {
  // Starts with the signature but has only 6 bytes, too few for a header.
  Bytes shortOne = {'A', 'A', 'C', 'S', 0, 0};
  TMemoryStream a(shortOne);
  EXPECT_FALSE(TSFSBlockFile::IsCompressed(a));
  // Exactly the 128 bytes of a header are enough; only length and signature decide, as the rest is
  // zero here.
  Bytes longOne(128, 0);
  std::memcpy(longOne.data(), "AACS", 4);
  TMemoryStream b(longOne);
  EXPECT_TRUE(TSFSBlockFile::IsCompressed(b));
  longOne[0] = 'B';
  TMemoryStream c(longOne);
  EXPECT_FALSE(TSFSBlockFile::IsCompressed(c));
}

}  // namespace
}  // namespace packages
