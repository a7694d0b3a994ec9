/*
 * Maps a position in the uncompressed data to a compressed block in the raw stream and back.
 * Loading walks the block chain once and fills FBlocks with headers and positions; reads then
 * divide the position by the block size and unpack the block they hit. Writes and growth meet in
 * WriteAt, which has PackBlocks compress the blocks, settles positions and links in the table,
 * stores the blocks and ends with the file header. SetSize does the shrinking itself. FBlocks,
 * FSize and FPackedTotal describe the same blocks and must change together, after CutDamagedTail
 * has dealt with damage found at loading.
 */
#include "packages/container/sfs_block_file.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "packages/container/crc16.h"
#include "packages/container/sfs_compress_buffer.h"
#include "packages/container/sfs_error.h"
#include "platform/parallel_bands.h"

namespace packages {

namespace {

constexpr char kSignature[4] = {'A', 'A', 'C', 'S'};
constexpr uint32_t kConstantWord = 0x40000000;
// Byte offsets into the 128-byte header. The level takes a single byte, and the extra offset
// starts at the odd offset 19, so these fields go through the byte-wise helpers below and not
// through a struct laid over the buffer.
constexpr size_t kBlockSizeField = 4, kBlockCountField = 8, kConstantField = 12, kLevelField = 16,
                 kExtraOffsetField = 19;
// Block sizes of the levels are at most 1.5 MiB; a header claiming more is damaged.
constexpr uint32_t kMaxBlockSize = 16u << 20;

// Little-endian on any host, and without alignment needs: the bytes 80 00 00 00 (hex) give 128.
// The shifts work on unsigned values, so a set top bit does not overflow a signed int.
int32_t LoadInt32(const uint8_t* p) {
  uint32_t v = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
               static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
  return static_cast<int32_t>(v);
}

void StoreInt32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

void EncodeBlockHeader(const TSFSBlockHeader& h, uint8_t* out) {
  StoreInt32(out, static_cast<uint32_t>(h.PackedSize));
  StoreInt32(out + 4, static_cast<uint32_t>(h.UnpackedSize));
  StoreInt32(out + 8, h.Check);
  StoreInt32(out + 12, static_cast<uint32_t>(h.Link));
}

// The values go in by position and must keep the order EncodeBlockHeader uses: packed size at 0,
// unpacked size at 4, check at 8, link at 12.
TSFSBlockHeader DecodeBlockHeader(const uint8_t* in) {
  return {LoadInt32(in), LoadInt32(in + 4), static_cast<uint32_t>(LoadInt32(in + 8)),
          LoadInt32(in + 12)};
}

[[noreturn]] void InvalidHeader(const std::string& what) {
  throw ESFSError("TSFSAdvancedFileStream.Create - invalid compressed file, " + what + ".");
}

}  // namespace

bool TSFSBlockFile::IsCompressed(platform::TStream& raw) {
  if (raw.Size() < static_cast<int64_t>(kHeaderSize)) return false;
  char signature[sizeof kSignature];
  raw.SetPosition(0);
  bool compressed = raw.Read(signature, sizeof signature) == sizeof signature &&
                    std::memcmp(signature, kSignature, sizeof signature) == 0;
  // The probe leaves the raw stream at its start whatever the result, so a plain file can be read
  // from there at once.
  raw.SetPosition(0);
  return compressed;
}

TSFSBlockFile::TSFSBlockFile(platform::TStream& raw, bool relativeLinks, uint8_t level)
    : FRaw(raw),
      FRelativeLinks(relativeLinks),
      FLevel(level),
      FBlockSize(BlockSizeForLevel(level)) {
  if (level == 0 || level > 9)
    throw ESFSError("TSFSAdvancedFileStream.Create - invalid compression level " +
                    std::to_string(level) + ".");
  // FHeader starts zeroed, so the block count and the extra offset are 0 without being set: an
  // empty file whose first block will go at byte 128.
  std::memcpy(FHeader.data(), kSignature, sizeof kSignature);
  StoreInt32(FHeader.data() + kBlockSizeField, FBlockSize);
  StoreInt32(FHeader.data() + kConstantField, kConstantWord);
  FHeader[kLevelField] = level;
  FRaw.SetPosition(0);
  if (FRaw.Write(FHeader.data(), kHeaderSize) != kHeaderSize)
    throw ESFSError(
        "TSFSAdvancedFileStream.Create - error writing to data stream. May be data "
        "stream in read only mode.");
  FRaw.SetSize(kHeaderSize);
}

TSFSBlockFile::TSFSBlockFile(platform::TStream& raw, bool relativeLinks)
    : FRaw(raw), FRelativeLinks(relativeLinks) {
  // The chain walk needs the block size and extra offset that ReadHeader has checked, so the order
  // is fixed.
  ReadHeader();
  LoadBlockChain();
}

void TSFSBlockFile::ReadHeader() {
  FRaw.SetPosition(0);
  if (FRaw.Read(FHeader.data(), kHeaderSize) != kHeaderSize) InvalidHeader("header too short");
  FLevel = FHeader[kLevelField];
  // The block size comes from the file and is not derived from the level. Read as unsigned, a
  // negative value becomes a huge one and fails the upper limit below.
  FBlockSize = static_cast<uint32_t>(LoadInt32(FHeader.data() + kBlockSizeField));
  FExtraOffset = LoadInt32(FHeader.data() + kExtraOffsetField);
  if (FLevel == 0 || FLevel > 9) InvalidHeader("level " + std::to_string(FLevel));
  if (FBlockSize == 0 || FBlockSize > kMaxBlockSize)
    InvalidHeader("block size " + std::to_string(FBlockSize));
  // A negative extra offset would place the first block inside the header.
  if (FExtraOffset < 0 || LoadInt32(FHeader.data() + kBlockCountField) < 0)
    InvalidHeader("header fields out of range");
}

// Offsets, links and counts that point past the data are damage: the complete blocks before it
// are read, and nothing is written (the raw file is never grown or cut here).
void TSFSBlockFile::LoadBlockChain() {
  const int32_t declared = LoadInt32(FHeader.data() + kBlockCountField);
  const int64_t rawSize = FRaw.Size();
  int64_t position = FirstBlockPosition();
  for (int32_t i = 0; i < declared; ++i) {
    // The position may already lie beyond the end, as a link or the extra offset can lead anywhere
    // forward; the difference is then negative and counts as damage too.
    if (rawSize - position < static_cast<int64_t>(kBlockHeaderSize)) {
      FDamaged = true;
      break;
    }
    uint8_t bytes[kBlockHeaderSize];
    FRaw.SetPosition(position);
    if (FRaw.Read(bytes, sizeof bytes) != sizeof bytes) InvalidHeader("block header unreadable");
    TSFSBlockHeader header = DecodeBlockHeader(bytes);
    const int64_t left = rawSize - position - static_cast<int64_t>(kBlockHeaderSize);
    // Random access needs every block but the last to be full.
    const bool previousShort =
        FBlocks.Count() > 0 &&
        static_cast<uint32_t>(FBlocks.Header(FBlocks.Count() - 1).UnpackedSize) != FBlockSize;
    // Wrong sizes raise an error instead of marking damage. A short block may only be the last:
    // with blocks of 1000 bytes, a 400-byte block 0 followed by another would make position 1000 /
    // 1000 find the wrong bytes.
    if (header.UnpackedSize <= 0 || static_cast<uint32_t>(header.UnpackedSize) > FBlockSize ||
        header.PackedSize < 0 || previousShort)
      InvalidHeader("block " + std::to_string(i) + " has invalid sizes");
    if (header.PackedSize > left) {
      FDamaged = true;
      break;
    }
    FBlocks.Append(header, position);
    FSize += header.UnpackedSize;
    FPackedTotal += header.PackedSize;
    const int64_t next = NextBlockPosition(FBlocks.Count() - 1);
    // A link must lead at least past its own block: one at 128 with 100 packed bytes needs a next
    // position of 244 or more. A larger one is valid, since a block rewritten smaller leaves a
    // gap. As positions only rise, the chain cannot loop.
    if (next < position + static_cast<int64_t>(kBlockHeaderSize) + header.PackedSize)
      InvalidHeader("block " + std::to_string(i) + " has an invalid link");
    position = next;
  }
}

void TSFSBlockFile::CutDamagedTail() {
  if (!FDamaged) return;
  int64_t end = 0;
  // The extra offset itself may be what pointed past the data, so it is dropped and the first
  // block position falls back to 128.
  if (FBlocks.Count() == 0) {
    // No block survives: new ones go straight after the header again.
    FExtraOffset = 0;
    StoreInt32(FHeader.data() + kExtraOffsetField, 0);
    end = FirstBlockPosition();
  } else {
    // The last block's link may point past the data; it points at the new end now.
    const size_t last = FBlocks.Count() - 1;
    TSFSBlockHeader& header = FBlocks.Header(last);
    header.Link = LinkFor(FBlocks.Position(last), header);
    uint8_t bytes[kBlockHeaderSize];
    EncodeBlockHeader(header, bytes);
    WriteRaw(FBlocks.Position(last), bytes, sizeof bytes);
    end = NextBlockPosition(last);
  }
  if (end < FRaw.Size()) FRaw.SetSize(end);
  WriteHeader();
  // Cleared last: if one of the writes above raises, the file still counts as damaged and the next
  // write or resize tries the cut again.
  FDamaged = false;
}

int64_t TSFSBlockFile::FirstBlockPosition() const {
  return static_cast<int64_t>(kHeaderSize) + FExtraOffset;
}

// For the last block this is the place where an appended block will go, so its link has to be
// valid as well.
int64_t TSFSBlockFile::NextBlockPosition(size_t index) const {
  const int32_t link = FBlocks.Header(index).Link;
  return FRelativeLinks ? FBlocks.Position(index) + link : link;
}

// Inverse of NextBlockPosition for a block with no gap behind it. At position 128 with 100 packed
// bytes the link is 116 when relative and 244 when absolute. PackedSize must be set before the
// call. Absolute links are limited to what a signed 32-bit field holds, hence the error.
int32_t TSFSBlockFile::LinkFor(int64_t position, const TSFSBlockHeader& header) const {
  const int64_t length = static_cast<int64_t>(kBlockHeaderSize) + header.PackedSize;
  if (FRelativeLinks) return static_cast<int32_t>(length);
  if (position + length > INT32_MAX)
    throw ESFSError("TSFSAdvancedFileStream.Write - file too large for absolute block links.");
  return static_cast<int32_t>(position + length);
}

// WriteAt and SetSize call this after their blocks are stored, so the count on disk does not run
// ahead of blocks still to be written.
void TSFSBlockFile::WriteHeader() {
  StoreInt32(FHeader.data() + kBlockCountField, static_cast<uint32_t>(FBlocks.Count()));
  WriteRaw(0, FHeader.data(), kHeaderSize);
}

void TSFSBlockFile::WriteRaw(int64_t position, const void* data, size_t count) {
  FRaw.SetPosition(position);
  if (FRaw.Write(data, count) != count)
    throw ESFSError("TSFSAdvancedFileStream.Write - error writing to data stream.");
}

// 1000 bytes packed into 250 give 75. The result is negative if packing made the data larger; the
// 16-byte block headers are not counted.
double TSFSBlockFile::CompressionRatio() const {
  if (FSize == 0) return 0;
  return (1.0 - static_cast<double>(FPackedTotal) / static_cast<double>(FSize)) * 100.0;
}

// Index must be that of a block already stored; PackBlocks checks this against the old count.
// Every call reads and unpacks the block anew, as nothing is cached.
std::vector<uint8_t> TSFSBlockFile::LoadBlock(size_t index) {
  const TSFSBlockHeader& header = FBlocks.Header(index);
  std::vector<uint8_t> packed(static_cast<size_t>(header.PackedSize));
  FRaw.SetPosition(FBlocks.Position(index) + static_cast<int64_t>(kBlockHeaderSize));
  const size_t got = FRaw.Read(packed.data(), packed.size());
  if (got != packed.size())
    throw ESFSError("TSFSAdvancedFileStream.LoadBlock - block read error. rSize = " +
                    std::to_string(got) + ", pSize = " + std::to_string(header.PackedSize));
  std::vector<uint8_t> unpacked;
  size_t unpackedSize = 0;
  if (!DecompressBuffer(packed.data(), packed.size(), FLevel,
                        static_cast<size_t>(header.UnpackedSize), unpacked, unpackedSize))
    throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error.");
  if (unpackedSize != static_cast<size_t>(header.UnpackedSize))
    throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression error, invalid size.");
  if (Crc16Arc(unpacked.data(), unpacked.size()) != header.Check)
    throw ESFSError("TSFSAdvancedFileStream.LoadBlock - decompression crc error.");
  return unpacked;
}

// The check covers the uncompressed bytes, matching LoadBlock. The link stays with the caller
// because it depends on the block's final position. Changes no member, which lets PackBlocks run
// it for several blocks at once.
TSFSBlockHeader TSFSBlockFile::PrepareBufferForWriting(const uint8_t* data, size_t count,
                                                       std::vector<uint8_t>& packed) const {
  TSFSBlockHeader header;
  header.UnpackedSize = static_cast<int32_t>(count);
  header.Check = Crc16Arc(data, count);
  if (!CompressBuffer(data, count, FLevel, packed))
    throw ESFSError(
        "TSFSAdvancedFileStream.PrepareBufferForWriting - compression error in "
        "PrepareBuffer.");
  header.PackedSize = static_cast<int32_t>(packed.size());
  return header;
}

// Stops at the end of the data and returns what it got. With blocks of 1000 bytes and a size of
// 2200, reading 1000 bytes at 1500 takes 500 from block 1 and 200 from block 2 and returns 700.
size_t TSFSBlockFile::Read(void* buffer, size_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count && FPosition < FSize) {
    const size_t block = static_cast<size_t>(FPosition / FBlockSize);
    const size_t offset = static_cast<size_t>(FPosition % FBlockSize);
    std::vector<uint8_t> data = LoadBlock(block);
    const size_t n =
        std::min({data.size() - offset, count - done, static_cast<size_t>(FSize - FPosition)});
    std::memcpy(out + done, data.data() + offset, n);
    done += n;
    FPosition += static_cast<int64_t>(n);
  }
  return done;
}

// Returns count or raises; there are no partial results. An empty write returns before the damaged
// tail is cut, so it leaves the file untouched. A position past the end first has the gap filled
// with zeros.
size_t TSFSBlockFile::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  CutDamagedTail();
  if (FPosition > FSize) ExtendWithZeros(FPosition);
  WriteAt(FPosition, static_cast<const uint8_t*>(buffer), count);
  FPosition += static_cast<int64_t>(count);
  return count;
}

void TSFSBlockFile::ExtendWithZeros(int64_t size) {
  const std::vector<uint8_t> zeros(FBlockSize, 0);
  // WriteAt raises FSize, which ends the loop. From 1500 to 3200 with blocks of 1000, the steps
  // are 1000 and 700 bytes.
  while (FSize < size) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(size - FSize, FBlockSize));
    WriteAt(FSize, zeros.data(), n);
  }
}

// Recompresses the blocks the bytes fall into; once a block's packed size grows (or the file
// gains blocks), every following block is recompressed and moved up behind its predecessor.
void TSFSBlockFile::WriteAt(int64_t position, const uint8_t* data, size_t count) {
  const int64_t blockSize = FBlockSize;
  const size_t first = static_cast<size_t>(position / blockSize);
  // The last byte decides, not the one after it: 200 bytes at 900 with blocks of 1000 touch blocks
  // 0 and 1, while 100 bytes touch block 0 alone. Count must not be 0.
  const size_t last = static_cast<size_t>((position + static_cast<int64_t>(count) - 1) / blockSize);
  const size_t oldCount = FBlocks.Count();
  bool moving = false;
  if (last >= oldCount) {
    FBlocks.Resize(last + 1);
    moving = true;
  }
  // Must be set before PackBlocks, which derives the length of the last block from it.
  FSize = std::max(FSize, position + static_cast<int64_t>(count));

  // Moved blocks may overlap the old places of blocks still to be read, so blocks wait until the
  // last old block is read; the ones after it go out at once.
  std::vector<TPackedBlock> held;
  for (size_t r = first; r < FBlocks.Count() && (moving || r <= last);) {
    const size_t end =
        std::min({FBlocks.Count(), moving ? FBlocks.Count() : last + 1, r + kBlocksPackedTogether});
    std::vector<TPackedBlock> batch = PackBlocks(r, end, position, data, count, oldCount);
    for (TPackedBlock& block : batch) {
      TSFSBlockHeader& header = block.header;
      const bool movedBefore = moving;
      // The grown block keeps its own place; movedBefore holds the state from before it, so only
      // the blocks after it get new positions.
      if (r < oldCount && header.PackedSize > FBlocks.Header(r).PackedSize) moving = true;
      if (r == 0)
        FBlocks.Position(0) = FirstBlockPosition();
      else if (movedBefore)
        FBlocks.Position(r) = NextBlockPosition(r - 1);
      // This and the next line need the old table entry, so it is replaced only afterwards. A
      // block that did not grow keeps its old link, which still leads to its unmoved successor
      // across any gap.
      header.Link = moving ? LinkFor(FBlocks.Position(r), header) : FBlocks.Header(r).Link;
      FPackedTotal += header.PackedSize - FBlocks.Header(r).PackedSize;
      FBlocks.Header(r) = header;
      // While a later old block is still unread, this one waits. With 20 old blocks, all moving,
      // blocks 0 to 18 are held and go out when block 19 is reached.
      if (r + 1 < oldCount) {
        held.push_back(std::move(block));
      } else {
        for (const TPackedBlock& waiting : held) WriteBlock(waiting.index, waiting.packed);
        held.clear();
        WriteBlock(r, block.packed);
      }
      ++r;
    }
  }
  // Blocks are left here when the write ended before the last old block and nothing had to move.
  for (const TPackedBlock& block : held) WriteBlock(block.index, block.packed);
  WriteHeader();
}

// The blocks are read one after another from the raw stream and compressed side by side.
std::vector<TSFSBlockFile::TPackedBlock> TSFSBlockFile::PackBlocks(size_t begin, size_t end,
                                                                   int64_t position,
                                                                   const uint8_t* data,
                                                                   size_t count, size_t oldCount) {
  const int64_t blockSize = FBlockSize;
  std::vector<TPackedBlock> blocks(end - begin);
  std::vector<const uint8_t*> sources(blocks.size());
  std::vector<size_t> sizes(blocks.size());
  for (size_t r = begin; r < end; ++r) {
    TPackedBlock& block = blocks[r - begin];
    block.index = r;
    size_t unpackedSize = FBlockSize;
    // Only the last block may be short: a size of 2200 with blocks of 1000 gives 200 for block 2,
    // a size of 2000 a full block 1.
    if (r + 1 == FBlocks.Count() && FSize % blockSize != 0)
      unpackedSize = static_cast<size_t>(FSize % blockSize);
    const int64_t blockStart = static_cast<int64_t>(r) * blockSize;
    const int64_t from = std::max(position, blockStart);
    const int64_t to = std::min(position + static_cast<int64_t>(count), blockStart + blockSize);
    // A block the write covers whole is compressed straight from the caller's bytes.
    const uint8_t* source = data + (from - position);
    // Partly covered blocks, and those merely moved, start from their old contents. Padding to the
    // full block size supplies zeros where an old short block grows.
    if (from != blockStart || to - from < static_cast<int64_t>(unpackedSize)) {
      if (r < oldCount) block.unpacked = LoadBlock(r);
      block.unpacked.resize(FBlockSize, 0);
      if (from < to)
        std::memcpy(block.unpacked.data() + (from - blockStart), source,
                    static_cast<size_t>(to - from));
      source = block.unpacked.data();
    }
    sources[r - begin] = source;
    sizes[r - begin] = unpackedSize;
  }
  // Each band touches only its own entry, so no locking is needed. The source pointers stay valid
  // because the vector is not resized after they are taken; the unpacked copy is freed as soon as
  // it is compressed.
  platform::RunBands(static_cast<int>(blocks.size()), [&](int band, unsigned) {
    const auto i = static_cast<size_t>(band);
    blocks[i].header = PrepareBufferForWriting(sources[i], sizes[i], blocks[i].packed);
    blocks[i].unpacked = {};
  });
  return blocks;
}

void TSFSBlockFile::WriteBlock(size_t index, const std::vector<uint8_t>& packed) {
  uint8_t bytes[kBlockHeaderSize];
  EncodeBlockHeader(FBlocks.Header(index), bytes);
  WriteRaw(FBlocks.Position(index), bytes, sizeof bytes);
  WriteRaw(FBlocks.Position(index) + static_cast<int64_t>(kBlockHeaderSize), packed.data(),
           packed.size());
}

void TSFSBlockFile::SetSize(int64_t size) {
  size = std::max<int64_t>(size, 0);
  if (size == FSize) return;
  CutDamagedTail();
  if (size > FSize) {
    ExtendWithZeros(size);
    return;
  }
  // Shrinking 2500 to 1200 with blocks of 1000 keeps 1 full block and 200 bytes of block 1. As the
  // new size is below FSize, block keep exists even when rest is 0.
  const size_t keep = static_cast<size_t>(size / FBlockSize);
  const size_t rest = static_cast<size_t>(size % FBlockSize);
  std::vector<uint8_t> packed;
  TSFSBlockHeader header;
  // The partial block must be unpacked before the raw stream is cut, since the cut removes its
  // stored bytes.
  if (rest > 0) header = PrepareBufferForWriting(LoadBlock(keep).data(), rest, packed);
  const int64_t cut = FBlocks.Position(keep);
  // Takes out the block being shortened too; its new packed size is added back below.
  for (size_t i = keep; i < FBlocks.Count(); ++i) FPackedTotal -= FBlocks.Header(i).PackedSize;
  FBlocks.Resize(keep + (rest > 0 ? 1 : 0));
  FRaw.SetSize(cut);
  if (rest > 0) {
    header.Link = LinkFor(cut, header);
    FBlocks.Header(keep) = header;
    FBlocks.Position(keep) = cut;
    FPackedTotal += header.PackedSize;
    WriteBlock(keep, packed);
  }
  WriteHeader();
  FSize = size;
  // Otherwise a write at the old position would fill the removed range with zeros again.
  FPosition = std::min(FPosition, FSize);
}

int64_t TSFSBlockFile::Seek(int64_t offset, platform::TSeekOrigin origin) {
  int64_t base = 0;
  if (origin == platform::TSeekOrigin::soCurrent) base = FPosition;
  if (origin == platform::TSeekOrigin::soEnd) base = FSize;
  // Limited only at the start: seeking -150 from the end of 100 bytes gives 0, while a position
  // past the end is kept and does not grow the file until something is written there.
  FPosition = std::max<int64_t>(base + offset, 0);
  return FPosition;
}

}  // namespace packages
