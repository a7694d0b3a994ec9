/*
 * Keeps a byte stream in one contiguous block whose capacity and size are tracked apart. Writing
 * past the end goes through GrowTo, which enlarges the block if needed and clears the gap before
 * the data is copied in.
 */
#include "engine/storage/quick_mem_stream.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {
constexpr int64_t kFirstCapacity = 8192;
}

void TQuickMemStream::SetCapacity(int64_t n) {
  // Starts over from the first step at each call, so 10000 gives 32768 and a later 5000 brings the
  // block back to 8192.
  int64_t capacity = kFirstCapacity;
  while (capacity < n) capacity *= 4;
  FMemory.resize(static_cast<size_t>(capacity));
  // A block cut below the data takes the size down with it.
  FSize = std::min(FSize, capacity);
}

// The bytes between the old and the new end are zeros, whatever the block held there before.
void TQuickMemStream::GrowTo(int64_t size) {
  if (size > Capacity()) SetCapacity(size);
  std::memset(FMemory.data() + FSize, 0, static_cast<size_t>(size - FSize));
  FSize = size;
}

size_t TQuickMemStream::Write(const void* buffer, size_t count) {
  const auto n = static_cast<int64_t>(count);
  if (FPosition < 0 || n < 0 || FPosition + n <= 0) return 0;
  if (FPosition + n > FSize) GrowTo(FPosition + n);
  std::memcpy(FMemory.data() + FPosition, buffer, count);
  FPosition += n;
  return count;
}

size_t TQuickMemStream::Read(void* buffer, size_t count) {
  if (FPosition < 0 || FPosition >= FSize) return 0;
  const size_t n = std::min(count, static_cast<size_t>(FSize - FPosition));
  std::memcpy(buffer, FMemory.data() + FPosition, n);
  FPosition += static_cast<int64_t>(n);
  return n;
}

int64_t TQuickMemStream::Seek(int64_t offset, platform::TSeekOrigin origin) {
  switch (origin) {
    case platform::TSeekOrigin::soBeginning:
      FPosition = offset;
      break;
    case platform::TSeekOrigin::soCurrent:
      FPosition += offset;
      break;
    case platform::TSeekOrigin::soEnd:
      FPosition = FSize + offset;
      break;
  }
  return FPosition;
}

void TQuickMemStream::SetSize(int64_t size) {
  size = std::max<int64_t>(size, 0);
  const int64_t oldSize = FSize;
  SetCapacity(size);
  // Growing within the capacity still has to clear the new bytes, as an earlier shrink leaves old
  // data in the block.
  if (size > oldSize) GrowTo(size);
  FSize = size;
  if (FPosition > size) FPosition = size;
}

}  // namespace engine
