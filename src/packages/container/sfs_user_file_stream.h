#pragma once

#include <cstdint>
#include <string>

#include "platform/stream.h"

namespace packages {

class TSingleFileSystem;

// One contained file as a byte stream over a handle of the container; the handle closes with the
// stream. The container must outlive it.
class TSFSUserFileStream : public platform::TStream {
 public:
  // Raises ESFSError without a container or when the file cannot be opened.
  TSFSUserFileStream(TSingleFileSystem* fileSystem, const std::string& fileName, uint32_t mode,
                     const std::string& password, const std::string& hintQuestion,
                     const std::string& hintAnswer);
  ~TSFSUserFileStream() override;
  TSFSUserFileStream(const TSFSUserFileStream&) = delete;
  TSFSUserFileStream& operator=(const TSFSUserFileStream&) = delete;

  // Raises ESFSError, naming the file and the container, when a page cannot be read.
  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  // Raises EStreamError for a position before the start.
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override;
  int64_t Size() override;
  // Raises ESFSError when the container cannot grow.
  void SetSize(int64_t size) override;

  const std::string& FileName() const { return FFileName; }
  int32_t HandleNo() const { return FHandle; }

 private:
  TSingleFileSystem* FFileSystem;
  std::string FFileName;
  int32_t FHandle;
};

}  // namespace packages
