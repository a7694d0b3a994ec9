#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace packages {

// The 16-byte header in front of every block of a compressed file.
struct TSFSBlockHeader {
  int32_t PackedSize = 0;
  int32_t UnpackedSize = 0;
  uint32_t Check = 0;  // CRC-16/ARC of the unpacked bytes
  int32_t Link = 0;    // to the next block: distance (relative links) or absolute position
};

// The block headers of a compressed file with each block's position in the contained file.
class TSFSHeadersArray {
 public:
  size_t Count() const { return FHeaders.size(); }
  void Append(const TSFSBlockHeader& header, int64_t position) {
    FHeaders.push_back(header);
    FPositions.push_back(position);
  }
  // New entries are zero.
  void Resize(size_t count) {
    FHeaders.resize(count);
    FPositions.resize(count, 0);
  }
  TSFSBlockHeader& Header(size_t index) { return FHeaders[index]; }
  const TSFSBlockHeader& Header(size_t index) const { return FHeaders[index]; }
  int64_t& Position(size_t index) { return FPositions[index]; }
  int64_t Position(size_t index) const { return FPositions[index]; }
  // Index of the block starting at position, or -1.
  int64_t FindByPosition(int64_t position) const;

 private:
  std::vector<TSFSBlockHeader> FHeaders;
  std::vector<int64_t> FPositions;
};

}  // namespace packages
