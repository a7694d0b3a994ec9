#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/stream.h"

namespace engine {

// Raised for a page size of zero.
class EMapStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A growable in-memory stream kept in fixed pages, so that growing never moves the bytes
// already written and shrinking gives whole pages back. A seek past the end grows the stream;
// new bytes read as zeros.
class TMapStream : public platform::TStream {
 public:
  // The allocation granularity the pages are sized to.
  static constexpr int64_t kDefaultPageSize = 65536;

  explicit TMapStream(int64_t pageSize = kDefaultPageSize);

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override;
  int64_t Size() override { return FSize; }
  void SetSize(int64_t size) override;

  int64_t PageSize() const { return FPageSize; }
  int64_t PageCount() const { return static_cast<int64_t>(FPages.size()); }

 private:
  void ZeroTail();

  int64_t FPageSize;
  std::vector<std::unique_ptr<uint8_t[]>> FPages;
  int64_t FSize = 0;
  int64_t FPosition = 0;
};

}  // namespace engine
