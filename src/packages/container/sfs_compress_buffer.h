#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packages {

// The codecs of the block-compressed file format, by level: 1, 2, 5 zlib; 3, 4, 6 PPMd
// variant G; 7, 8, 9 bzip2. Level 0 is a plain file and has no codec.

// Uncompressed bytes per block of a level (1048576 for levels 0 and 10 and above).
uint32_t BlockSizeForLevel(uint8_t level);

// packed receives the compressed bytes. False for size 0, levels 0 and 10 and above, and
// codec failures.
bool CompressBuffer(const uint8_t* data, size_t size, uint8_t level, std::vector<uint8_t>& packed);

// unpacked is resized to expectedSize, the most the data may decode to; unpackedSize receives
// what it did decode to. False for expectedSize 0, levels 0 and 10 and above, data that would
// decode to more, and damaged data.
bool DecompressBuffer(const uint8_t* data, size_t packedSize, uint8_t level, size_t expectedSize,
                      std::vector<uint8_t>& unpacked, size_t& unpackedSize);

}  // namespace packages
