/*
 * Keeps a part's bytes in one vector that grows as it is written, with one position that reading
 * and writing share.
 */
#include "packages/container/sfs_memory_file.h"

#include <algorithm>
#include <cstring>

#include "packages/container/sfs_error.h"

namespace packages {

void TSFSMemoryFile::Open(bool create) {
  if (!create)
    throw ESFSError("TSFSMemoryFile.Open - File cannot be open, only creation is available.");
  FData.clear();
  FPosition = 0;
}

// Growing adds zero bytes and cutting drops the tail; either way the position moves to the new
// end.
void TSFSMemoryFile::SetSize(int64_t size) {
  FData.resize(static_cast<size_t>(size));
  FPosition = size;
}

int64_t TSFSMemoryFile::Read(void* buffer, int64_t count) {
  // Past the end the remainder is negative, and the clamp makes it 0 bytes.
  const int64_t n = std::clamp<int64_t>(GetSize() - FPosition, 0, count);
  if (n > 0) std::memcpy(buffer, FData.data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

int64_t TSFSMemoryFile::Write(const void* buffer, int64_t count) {
  if (count <= 0) return 0;
  if (FPosition + count > GetSize()) FData.resize(static_cast<size_t>(FPosition + count));
  std::memcpy(FData.data() + FPosition, buffer, static_cast<size_t>(count));
  FPosition += count;
  return count;
}

}  // namespace packages
