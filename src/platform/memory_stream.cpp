#include "platform/memory_stream.h"

#include <algorithm>
#include <cstring>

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
  const int64_t end = FPosition + static_cast<int64_t>(count);
  if (end > Size()) SetSize(end);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition = end;
  return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int64_t base = origin == TSeekOrigin::soBeginning ? 0
                       : origin == TSeekOrigin::soCurrent ? FPosition
                                                          : Size();
  if (base + offset < 0) throw EStreamError("Stream seek error");
  FPosition = base + offset;
  return FPosition;
}

void TMemoryStream::SetSize(int64_t size) {
  FData.resize(static_cast<size_t>(std::max<int64_t>(size, 0)));
  FPosition = std::min(FPosition, Size());
}

void TMemoryStream::Clear() {
  FData.clear();
  FPosition = 0;
}

}  // namespace platform
