#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace platform {

// A whole file mapped read-only into memory: its bytes read where the system caches them,
// without a copy into a buffer of ours. The file must keep its size while it is mapped (a cut
// faults the reader), so only files of the program's own folders are mapped. Raises EFOpenError
// when the file cannot be opened or mapped.
class TMappedFile {
 public:
  explicit TMappedFile(const std::filesystem::path& path);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  // nullptr for an empty file.
  const uint8_t* Data() const { return FData; }
  size_t Size() const { return FSize; }

 private:
  const uint8_t* FData = nullptr;
  size_t FSize = 0;
};

}  // namespace platform
