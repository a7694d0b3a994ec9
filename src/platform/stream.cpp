/*
 * Builds size, exact-count and copy helpers on the virtual Read, Write and Seek that a derived
 * stream supplies.
 */
#include "platform/stream.h"

#include <algorithm>
#include <vector>

namespace platform {

// Seeks to the end to learn the size, then goes back, so the caller's position is unchanged on
// return.
int64_t TStream::Size() {
  const int64_t position = Position();
  const int64_t size = Seek(0, TSeekOrigin::soEnd);
  SetPosition(position);
  return size;
}

void TStream::SetSize(int64_t) { throw EStreamError("Stream size cannot be changed"); }

int64_t TStream::Remaining() { return std::max<int64_t>(0, Size() - Position()); }

void TStream::ReadBuffer(void* buffer, size_t count) {
  if (Read(buffer, count) != count) throw EStreamError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (Write(buffer, count) != count) throw EStreamError("Stream write error");
}

int64_t TStream::CopyFrom(TStream& source, int64_t count) {
  if (count == 0) count = source.Remaining();
  // The buffer holds at most 65536 bytes: a count of 150000 goes as 65536, 65536 and 18928.
  std::vector<char> chunk(static_cast<size_t>(std::min<int64_t>(count, 1 << 16)));
  for (int64_t left = count; left > 0;) {
    const size_t n =
        static_cast<size_t>(std::min<int64_t>(left, static_cast<int64_t>(chunk.size())));
    // A source that ends early raises here, when earlier chunks are already written.
    source.ReadBuffer(chunk.data(), n);
    WriteBuffer(chunk.data(), n);
    left -= static_cast<int64_t>(n);
  }
  return count;
}

}  // namespace platform
