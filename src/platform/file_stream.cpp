/*
 * Wraps one POSIX file descriptor as a seekable stream. The constructor opens it or throws, so
 * every constructed object holds a descriptor until the destructor closes it. Read, Write and Seek
 * share the kernel's single file position, so each transfer starts where the last call left off.
 */
#include "platform/file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

int OpenFlags(TFileMode mode) {
  switch (mode) {
    case TFileMode::fmOpenRead:
      return O_RDONLY;
    case TFileMode::fmOpenReadWrite:
      return O_RDWR;
    case TFileMode::fmCreate:
      return O_RDWR | O_CREAT | O_TRUNC;
    case TFileMode::fmAnonymous:
      // O_TMPFILE takes a directory as the path and needs write access, hence O_RDWR.
      return O_RDWR | O_TMPFILE;
  }
  return O_RDONLY;
}

}  // namespace

TFileStream::TFileStream(const std::filesystem::path& path, TFileMode mode) : FFileName(path) {
  // The process umask still reduces these bits. An anonymous file is kept to its owner; a named
  // one gets the usual default, for example 0644 under umask 022.
  const mode_t permissions = mode == TFileMode::fmAnonymous ? 0600 : 0666;
  FHandle = ::open(path.c_str(), OpenFlags(mode) | O_CLOEXEC, permissions);
  if (FHandle < 0) {
    const char* what = mode == TFileMode::fmOpenRead || mode == TFileMode::fmOpenReadWrite
                           ? "Cannot open file \""
                           : "Cannot create file \"";
    throw EFOpenError(what + path.string() + "\". " + std::strerror(errno));
  }
}

TFileStream::~TFileStream() { ::close(FHandle); }

size_t TFileStream::Read(void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::read(FHandle, static_cast<char*>(buffer) + done, count - done);
    // A signal that arrives before any byte was transferred is no failure, so the call is
    // repeated.
    if (n < 0 && errno == EINTR) continue;
    // End of file (0) and an error (-1) both end the loop; the caller sees only a count smaller
    // than it asked for.
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

size_t TFileStream::Write(const void* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::write(FHandle, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

int64_t TFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  const int whence = origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t position = ::lseek(FHandle, offset, whence);
  if (position < 0) throw EStreamError("Stream seek error");
  return position;
}

void TFileStream::SetSize(int64_t size) {
  // Growing the file fills the new part with zero bytes.
  if (size < 0 || ::ftruncate(FHandle, size) != 0)
    throw EStreamError("Stream size cannot be changed: " + FFileName.string());
}

}  // namespace platform
