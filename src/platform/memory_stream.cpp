/*
 * Implements a stream over a byte vector with a single position for reading and writing. The
 * position may lie past the end: Read then returns 0, and Write first fills the gap with zeros.
 */
#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>

#include "platform/huge_pages.h"

namespace platform {

size_t TMemoryStream::Read(void* buffer, size_t count) {
  if (count == 0 || FPosition >= Size()) return 0;
  const size_t n = std::min(count, static_cast<size_t>(Size() - FPosition));
  std::memcpy(buffer, FData.data() + FPosition, n);
  FPosition += static_cast<int64_t>(n);
  return n;
}

size_t TMemoryStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const auto at = static_cast<size_t>(FPosition);
  const size_t end = at + count;
  // Room is made here through Grow, so the resize and insert below never reallocate. With a
  // capacity of 8, an end of 9 grows it to 16 and an end of 40 to 40.
  if (end > FData.capacity()) Grow(std::max(end, 2 * FData.capacity()));
  if (at > FData.size()) FData.resize(at);
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Splits the data at the current end: with 10 bytes held and position 8, writing 5 overwrites 2
  // and appends 3.
  const size_t overwritten = std::min(count, FData.size() - at);
  if (overwritten > 0) std::memcpy(FData.data() + at, bytes, overwritten);
  FData.insert(FData.end(), bytes + overwritten, bytes + count);
  FPosition = static_cast<int64_t>(end);
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? FPosition
                                                          : Size();
  // Tested before FPosition changes, so a failed seek leaves it where it was.
  if (base + offset < 0) throw EStreamError("Stream seek error");
  FPosition = base + offset;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t size) {
  Reserve(size);
  FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  // A position beyond the new end is pulled back to it.
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Reserve(int64_t size) {
  if (size > static_cast<int64_t>(FData.capacity())) Grow(static_cast<size_t>(size));
}

void TMemoryStream::Grow(size_t capacity) {
  std::vector<uint8_t> grown;
  grown.reserve(capacity);
  // Before the bytes go in, so that the copy already lands on huge pages.
  AdviseHugePages(grown.data(), grown.capacity());
  grown.assign(FData.begin(), FData.end());
  FData.swap(grown);
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

}  // namespace platform
