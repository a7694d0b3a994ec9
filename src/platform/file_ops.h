#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace platform {

// Raised when a file cannot be written, synced or put in place; the text names the file and the
// system's reason.
class EFileWriteError : public std::runtime_error {
 public:
  explicit EFileWriteError(const std::string& what, int error = 0)
      : std::runtime_error(what), FError(error) {}
  // The errno value of the failed call (0 when none).
  int Error() const { return FError; }

 private:
  int FError;
};

// The system calls that writers go through, so that tests can make one of them fail (tests run
// as root, where permissions cannot). Every operation raises EFileWriteError on failure.
class TFileOps {
 public:
  virtual ~TFileOps() = default;
  // open(2) with O_CLOEXEC added; returns the descriptor.
  virtual int Open(const std::filesystem::path& path, int flags, mode_t mode);
  // Writes all bytes (retrying short writes).
  virtual void Write(int fd, const void* data, size_t size, const std::filesystem::path& path);
  // Writes all bytes at the offset, leaving the descriptor's own offset where it was: one system
  // call where a seek and a write would take two.
  virtual void WriteAt(int fd, const void* data, size_t size, int64_t offset,
                       const std::filesystem::path& path);
  // Writes what is left of the open file from, from its offset to its end, into fd: inside the
  // kernel where the two file systems allow it (copy_file_range), else through a buffer.
  virtual void CopyRest(int from, int fd, const std::filesystem::path& path);
  // Writes up to most bytes of the open file from, from its offset, into fd and returns how many
  // (0 at its end): inside the kernel (sendfile, which also copies between two file systems),
  // else through a buffer. For a copy that reports its progress as it goes.
  virtual size_t CopySome(int from, int fd, size_t most, const std::filesystem::path& path);
  virtual void Sync(int fd, const std::filesystem::path& path);
  virtual void Close(int fd, const std::filesystem::path& path);
  virtual void Rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // link(2): puts a file in place only where none is; EEXIST raises like any failure.
  virtual void Link(const std::filesystem::path& from, const std::filesystem::path& to);
  // Never raises: used to clean up after a failure.
  virtual void Remove(const std::filesystem::path& path) noexcept;
};

// The operations in use: the real ones unless a test installed others.
TFileOps& FileOps();
// Installs ops (nullptr: the real ones again) and returns the previous ones (nullptr when they
// were the real ones). Not for use while writers run on other threads.
TFileOps* SetFileOps(TFileOps* ops);

// The folder a file lies in ("." for a bare name).
std::filesystem::path FolderOf(const std::filesystem::path& file);
// Where the symbolic links at the path's own name lead (the path itself when it is none): the
// file that a write through a link must replace. A link need not lead to an existing file.
// Raises EFileWriteError (ELOOP) for a chain of links that does not end.
std::filesystem::path LinkTarget(const std::filesystem::path& path);
// Opens the file or folder by name and syncs it, through FileOps().
void SyncPath(const std::filesystem::path& path);
// Random lower-case letters and digits for the names of temporary files.
std::string RandomNameSuffix(size_t length);

// Installs ops for the lifetime of the object.
class TScopedFileOps {
 public:
  explicit TScopedFileOps(TFileOps& ops) : FPrevious(SetFileOps(&ops)) {}
  ~TScopedFileOps() { SetFileOps(FPrevious); }
  TScopedFileOps(const TScopedFileOps&) = delete;
  TScopedFileOps& operator=(const TScopedFileOps&) = delete;

 private:
  TFileOps* FPrevious;
};

}  // namespace platform
