/*
 * Packs and unpacks one block in memory with the codec that a level number selects. CompressBuffer
 * and DecompressBuffer look the level up in the same table, so a block has to be unpacked under a
 * level that names the method it was packed with. Each codec helper works on an output buffer
 * sized beforehand, hands the library its capacity and gets the real length back. Codec failures
 * come back as false, and no state is kept between calls.
 */
#include "packages/container/sfs_compress_buffer.h"

#include <bzlib.h>
#include <zlib.h>

#include <climits>

#include "packages/container/ppm_compressor.h"

namespace packages {

namespace {

enum class TMethod { None, Zlib, Ppm, Bzip2 };

struct TLevel {
  TMethod method;
  int parameter;  // zlib level, bzip2 block size, PPM model memory in MiB
  int order;      // PPM model order
  uint32_t blockSize;
};

// Indexed by level, so the order of the rows is part of the file format. Changing the method of a
// row would make blocks stored under that level unreadable. The parameter and order columns are
// used for packing only; the decompressors here are not given them.
constexpr TLevel kLevels[10] = {
    {TMethod::None, 0, 0, 1048576},  {TMethod::Zlib, 1, 0, 524288},
    {TMethod::Zlib, 5, 0, 1048576},  {TMethod::Ppm, 25, 5, 1048576},
    {TMethod::Ppm, 50, 13, 1572864}, {TMethod::Zlib, 9, 0, 1572864},
    {TMethod::Ppm, 10, 3, 524288},   {TMethod::Bzip2, 2, 0, 524288},
    {TMethod::Bzip2, 6, 0, 1048576}, {TMethod::Bzip2, 9, 0, 1572864},
};

bool ZlibCompress(const uint8_t* data, size_t size, int level, std::vector<uint8_t>& packed) {
  // compressBound gives the worst case for incompressible input, so compress2 has room even when
  // the data grows. length goes in as the capacity and comes out as the bytes used, to which
  // packed is then cut.
  uLongf length = compressBound(static_cast<uLong>(size));
  packed.resize(length);
  if (compress2(packed.data(), &length, data, static_cast<uLong>(size), level) != Z_OK)
    return false;
  packed.resize(length);
  return true;
}

bool ZlibDecompress(const uint8_t* data, size_t packedSize, std::vector<uint8_t>& unpacked,
                    size_t& unpackedSize) {
  uLongf length = static_cast<uLongf>(unpacked.size());
  uLong sourceLength = static_cast<uLong>(packedSize);
  // The size of unpacked is the capacity, so data that decodes to more gives an error instead of
  // writing past the end.
  if (uncompress2(unpacked.data(), &length, data, &sourceLength) != Z_OK) return false;
  unpackedSize = length;
  return true;
}

bool Bzip2Compress(const uint8_t* data, size_t size, int blockSize, std::vector<uint8_t>& packed) {
  // Room for incompressible input, which bzip2 can enlarge by up to 1% plus 600 bytes: 1048576
  // bytes get 1048576 + 10485 + 600 = 1059661. The INT_MAX / 2 limit in CompressBuffer keeps this
  // sum within unsigned.
  unsigned length = static_cast<unsigned>(size + size / 100 + 600);
  packed.resize(length);
  if (BZ2_bzBuffToBuffCompress(reinterpret_cast<char*>(packed.data()), &length,
                               const_cast<char*>(reinterpret_cast<const char*>(data)),
                               static_cast<unsigned>(size), blockSize, 0, 0) != BZ_OK)
    return false;
  packed.resize(length);
  return true;
}

bool Bzip2Decompress(const uint8_t* data, size_t packedSize, std::vector<uint8_t>& unpacked,
                     size_t& unpackedSize) {
  unsigned length = static_cast<unsigned>(unpacked.size());
  if (BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(unpacked.data()), &length,
                                 const_cast<char*>(reinterpret_cast<const char*>(data)),
                                 static_cast<unsigned>(packedSize), 0, 0) != BZ_OK)
    return false;
  unpackedSize = length;
  return true;
}

bool PpmDecompressBuffer(const uint8_t* data, size_t packedSize, std::vector<uint8_t>& unpacked,
                         size_t& unpackedSize) {
  unpackedSize = PpmDecompress(data, packedSize, unpacked.data(), unpacked.size());
  // A length of 0 stands for failure. No valid block is lost by that, because CompressBuffer
  // refuses empty input.
  return unpackedSize != 0;
}

bool PpmCompressBuffer(const uint8_t* data, size_t size, const TLevel& level,
                       std::vector<uint8_t>& packed) {
  // Slack of 5% plus 50 bytes: 1048576 bytes get 1048576 + 52428 + 50 = 1101054.
  packed.resize(size + size / 20 + 50);
  size_t length =
      PpmCompress(data, size, packed.data(), packed.size(), level.parameter, level.order);
  packed.resize(length);
  return length != 0;
}

}  // namespace

uint32_t BlockSizeForLevel(uint8_t level) {
  return level < 10 ? kLevels[level].blockSize : 1048576;
}

bool CompressBuffer(const uint8_t* data, size_t size, uint8_t level, std::vector<uint8_t>& packed) {
  // The block format keeps sizes in 32-bit fields.
  if (size == 0 || size > INT_MAX / 2 || level == 0 || level >= 10) return false;
  const TLevel& l = kLevels[level];
  switch (l.method) {
    case TMethod::Zlib:
      return ZlibCompress(data, size, l.parameter, packed);
    case TMethod::Bzip2:
      return Bzip2Compress(data, size, l.parameter, packed);
    case TMethod::Ppm:
      return PpmCompressBuffer(data, size, l, packed);
    case TMethod::None:
      break;
  }
  return false;
}

bool DecompressBuffer(const uint8_t* data, size_t packedSize, uint8_t level, size_t expectedSize,
                      std::vector<uint8_t>& unpacked, size_t& unpackedSize) {
  if (expectedSize == 0 || expectedSize > INT_MAX || packedSize > UINT_MAX || level == 0 ||
      level >= 10)
    return false;
  // unpacked keeps this length even when the block decodes to less, so callers must take the
  // number of valid bytes from unpackedSize, not from the vector.
  unpacked.resize(expectedSize);
  unpackedSize = 0;
  switch (kLevels[level].method) {
    case TMethod::Zlib:
      return ZlibDecompress(data, packedSize, unpacked, unpackedSize);
    case TMethod::Bzip2:
      return Bzip2Decompress(data, packedSize, unpacked, unpackedSize);
    case TMethod::Ppm:
      return PpmDecompressBuffer(data, packedSize, unpacked, unpackedSize);
    case TMethod::None:
      break;
  }
  return false;
}

}  // namespace packages
