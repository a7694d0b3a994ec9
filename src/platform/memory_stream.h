#pragma once

#include <cstdint>
#include <vector>

#include "platform/stream.h"

namespace platform {

// A stream over a growable block of memory. Writing past the end grows it, by doubling its room
// when it runs out; bytes written at the end are copied in once, without clearing them first. A
// gap left by a seek past the end reads as zeros.
class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<uint8_t> bytes) : FData(std::move(bytes)) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return static_cast<int64_t>(FData.size()); }

  void SetSize(int64_t size) override;
  void Reserve(int64_t size) override;
  // Empties the stream and keeps its room.
  void Clear();
  uint8_t* Memory() { return FData.data(); }
  const uint8_t* Memory() const { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }

 private:
  // Moves the bytes into a block of the given room, advised for huge pages.
  void Grow(size_t capacity);

  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

}  // namespace platform
