#pragma once

#include <filesystem>

#include "platform/stream.h"

namespace platform {

// Failures opening or creating a file: "Cannot open file ""%s"". %s" and the create form.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};

enum class TFileMode {
  fmOpenRead,       // existing file, read only; others may read and write it meanwhile
  fmOpenReadWrite,  // existing file, read and write
  fmCreate,         // created, or truncated when it exists; read and write
  fmAnonymous,      // a new file without a name in the folder given as path; read and write,
                    // gone with the stream or the process (no temporary is ever left behind)
};

// A stream over an open file; closed by the destructor.
class TFileStream : public TStream {
 public:
  TFileStream(const std::filesystem::path& path, TFileMode mode);
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  // The position stays where it is, also past a cut end.
  void SetSize(int64_t size) override;

  const std::filesystem::path& FileName() const { return FFileName; }
  // The open file's descriptor, for copies made in the kernel.
  int Handle() const { return FHandle; }

 private:
  std::filesystem::path FFileName;
  int FHandle = -1;
};

}  // namespace platform
