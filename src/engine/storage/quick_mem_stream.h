#pragma once

#include <cstdint>
#include <vector>

#include "platform/stream.h"

namespace engine {

// A memory stream that grows in coarse steps (8192 bytes, then four times as much each step),
// for the document archive's XML streams. Positions are not clamped: reading or writing at a
// negative position moves nothing, and a gap left by a seek past the end reads as zeros.
class TQuickMemStream : public platform::TStream {
 public:
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override;
  int64_t Size() override { return FSize; }
  // New bytes are zeros; a position past the new end moves to it.
  void SetSize(int64_t size) override;

  // The smallest step of 8192 x 4^k that holds n; the block follows it (it may shrink).
  void SetCapacity(int64_t n);
  int64_t Capacity() const { return static_cast<int64_t>(FMemory.size()); }
  uint8_t* Memory() { return FMemory.data(); }

 private:
  void GrowTo(int64_t size);

  std::vector<uint8_t> FMemory;
  int64_t FPosition = 0;
  int64_t FSize = 0;
};

}  // namespace engine
