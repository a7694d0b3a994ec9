#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "packages/container/sfs_headers_array.h"
#include "platform/stream.h"

namespace packages {

// The "AACS" block format of a compressed contained file, over the file's raw stream: a 128-byte
// header, then blocks of a fixed uncompressed size, each compressed on its own so that reads and
// writes touch only the blocks concerned. Positions and sizes are those of the uncompressed data.
class TSFSBlockFile {
 public:
  static constexpr size_t kHeaderSize = 128;
  static constexpr size_t kBlockHeaderSize = 16;

  // True for a raw file of at least 128 bytes starting with "AACS".
  static bool IsCompressed(platform::TStream& raw);

  // Starts a new compressed file of level (1 to 9, else ESFSError) on the empty raw stream.
  TSFSBlockFile(platform::TStream& raw, bool relativeLinks, uint8_t level);
  // Loads an existing compressed file without writing to it: a header or chain that points past
  // the data gives the complete blocks before that point (Damaged()).
  TSFSBlockFile(platform::TStream& raw, bool relativeLinks);

  size_t Read(void* buffer, size_t count);
  size_t Write(const void* buffer, size_t count);
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin);
  int64_t Size() const { return FSize; }
  void SetSize(int64_t size);

  uint8_t Level() const { return FLevel; }
  uint32_t BlockSize() const { return FBlockSize; }
  size_t BlockCount() const { return FBlocks.Count(); }
  const TSFSBlockHeader& BlockHeader(size_t index) const { return FBlocks.Header(index); }
  int64_t BlockPosition(size_t index) const { return FBlocks.Position(index); }
  // True when the header or chain pointed past the data at loading and was not cut since.
  bool Damaged() const { return FDamaged; }
  // Cuts a damaged file after its last complete block and rewrites the header (never growing
  // the raw file); writes and resizes do it first.
  void CutDamagedTail();
  // Percent saved: (1 - packed / uncompressed) * 100; 0 for an empty file.
  double CompressionRatio() const;

  // The unpacked bytes of a block, checked against its size and CRC.
  std::vector<uint8_t> LoadBlock(size_t index);
  // Compresses count bytes into packed and returns the header describing them (link not set).
  TSFSBlockHeader PrepareBufferForWriting(const uint8_t* data, size_t count,
                                          std::vector<uint8_t>& packed) const;

 private:
  // At most this many blocks are held unpacked and packed at once while they are compressed.
  static constexpr size_t kBlocksPackedTogether = 8;

  struct TPackedBlock {
    size_t index = 0;
    TSFSBlockHeader header;
    std::vector<uint8_t> packed;
    std::vector<uint8_t> unpacked;  // the block's bytes when the write covers it in part
  };

  void ReadHeader();
  void WriteHeader();
  void LoadBlockChain();
  int64_t FirstBlockPosition() const;
  int64_t NextBlockPosition(size_t index) const;
  int32_t LinkFor(int64_t position, const TSFSBlockHeader& header) const;
  void WriteAt(int64_t position, const uint8_t* data, size_t count);
  // The blocks begin .. end - 1 of a write of count bytes at position, compressed.
  std::vector<TPackedBlock> PackBlocks(size_t begin, size_t end, int64_t position,
                                       const uint8_t* data, size_t count, size_t oldCount);
  void WriteBlock(size_t index, const std::vector<uint8_t>& packed);
  void ExtendWithZeros(int64_t size);
  void WriteRaw(int64_t position, const void* data, size_t count);

  platform::TStream& FRaw;
  bool FRelativeLinks;
  uint8_t FLevel = 0;
  uint32_t FBlockSize = 0;
  int32_t FExtraOffset = 0;
  int64_t FSize = 0;
  int64_t FPackedTotal = 0;
  int64_t FPosition = 0;
  bool FDamaged = false;
  TSFSHeadersArray FBlocks;
  std::array<uint8_t, kHeaderSize> FHeader{};
};

}  // namespace packages
