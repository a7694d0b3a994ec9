/*
 * Keeps a byte stream in separately allocated pages of equal size: position p lies in page p /
 * FPageSize at offset p % FPageSize. Reads and writes walk from page to page and move the shared
 * position along. Only SetSize adds or drops pages; writes and seeks past the end go through it,
 * so the position stays between 0 and the size.
 */
#include "engine/storage/map_stream.h"

#include <algorithm>
#include <cstring>

namespace engine {

using platform::EStreamError;
using platform::TSeekOrigin;

TMapStream::TMapStream(int64_t pageSize) : FPageSize(pageSize) {
  if (FPageSize <= 0) throw EMapStreamError("Memory map page size is zero");
}

// Bytes past the size inside the last page are zero, so a later growth reads zeros there.
void TMapStream::ZeroTail() {
  const int64_t used = FSize % FPageSize;
  if (used == 0 || FPages.empty()) return;
  std::memset(FPages.back().get() + used, 0, static_cast<size_t>(FPageSize - used));
}

void TMapStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Stream size error");
  if (size == FSize) return;
  // Rounds up to whole pages: with 65536-byte pages, 65536 bytes take one page and 65537 take two.
  const auto pages = static_cast<size_t>((size + FPageSize - 1) / FPageSize);
  FPages.resize(std::min(pages, FPages.size()));
  while (FPages.size() < pages) {
    FPages.push_back(std::make_unique<uint8_t[]>(static_cast<size_t>(FPageSize)));
  }
  FSize = size;
  // Has to follow the new FSize, from which it clears to the page end: size 100 in 64-byte pages
  // clears 28 bytes from offset 36.
  ZeroTail();
  FPosition = std::min(FPosition, FSize);
}

size_t TMapStream::Write(const void* buffer, size_t count) {
  if (count == 0) return 0;
  const int64_t end = FPosition + static_cast<int64_t>(count);
  if (end > FSize) SetSize(end);
  auto* from = static_cast<const uint8_t*>(buffer);
  while (FPosition < end) {
    const int64_t offset = FPosition % FPageSize;
    // Stops at the page end or the end of the data: with 64-byte pages, 10 bytes at position 60 go
    // as 4 and then 6.
    const int64_t n = std::min(FPageSize - offset, end - FPosition);
    std::memcpy(FPages[static_cast<size_t>(FPosition / FPageSize)].get() + offset, from,
                static_cast<size_t>(n));
    from += n;
    FPosition += n;
  }
  return count;
}

size_t TMapStream::Read(void* buffer, size_t count) {
  // Caps the request at the bytes left, so a read at the end returns 0.
  const int64_t end = FPosition + std::min<int64_t>(static_cast<int64_t>(count),
                                                    std::max<int64_t>(FSize - FPosition, 0));
  auto* to = static_cast<uint8_t*>(buffer);
  const int64_t start = FPosition;
  while (FPosition < end) {
    const int64_t offset = FPosition % FPageSize;
    const int64_t n = std::min(FPageSize - offset, end - FPosition);
    std::memcpy(to, FPages[static_cast<size_t>(FPosition / FPageSize)].get() + offset,
                static_cast<size_t>(n));
    to += n;
    FPosition += n;
  }
  return static_cast<size_t>(end - start);
}

int64_t TMapStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? FPosition
                                                          : FSize;
  const int64_t target = base + offset;
  if (target < 0) throw EStreamError("Stream seek error");
  if (target > FSize) SetSize(target);
  FPosition = target;
  return FPosition;
}

}  // namespace engine
