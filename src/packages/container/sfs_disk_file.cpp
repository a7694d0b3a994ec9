/*
 * Keeps one file descriptor and a position of its own, and turns failed system calls into
 * ESFSError, except in Read and Write, which report trouble through the count they return. Open
 * takes the lock before it changes the file and stores the descriptor last. Changing the exclusive
 * or read-only mode of an open file closes and opens it again. FUnsynced links the writing methods
 * to Flush, which syncs only when it is set.
 */
#include "packages/container/sfs_disk_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "packages/container/sfs_error.h"
#include "platform/file_ops.h"

namespace packages {

TSFSDiskFile::TSFSDiskFile(std::filesystem::path fileName, bool exclusive, bool readOnly)
    : TSFSAbstractFile(std::move(fileName), exclusive, readOnly) {}

TSFSDiskFile::~TSFSDiskFile() { Close(); }

void TSFSDiskFile::Fail(const char* operation) const {
  // The text comes from errno, so a caller must get here with errno still as the failed call left
  // it. That is why Open saves it around close.
  const std::string reason = errno == EWOULDBLOCK ? "the file is in use" : std::strerror(errno);
  throw ESFSError(std::string("TSFSDiskFile.") + operation + " - file \"" + FFileName.string() +
                  "\": " + reason + ".");
}

void TSFSDiskFile::Open(bool create) {
  Close();
  int flags = (FReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC;
  if (create) flags |= O_CREAT;
  const int fd = ::open(FFileName.c_str(), flags, 0644);
  if (fd < 0) Fail("Open");
  // LOCK_NB makes a conflicting lock fail at once with EWOULDBLOCK, which Fail reports as a file
  // in use, instead of waiting for the other opener.
  if (::flock(fd, (FExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    Fail("Open");
  }
  // Emptied only once the lock is held, so a file someone else has open is never cut.
  if (create && ::ftruncate(fd, 0) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    Fail("Open");
  }
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
  // Set only after every step has succeeded, so an Open that throws leaves the object closed.
  FHandle = fd;
  FPosition = 0;
  FUnsynced = true;
}

void TSFSDiskFile::Close() {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

// Access mode and lock are chosen in Open, so a change of either needs a new descriptor. The old
// lock is gone before the new one is asked for; if that fails, the exception leaves the file
// closed. Open zeroes the position, hence the saved copy.
void TSFSDiskFile::Reopen() {
  if (FHandle < 0) return;
  const int64_t position = FPosition;
  Open(false);
  FPosition = position;
}

void TSFSDiskFile::SetExclusive(bool exclusive) {
  if (exclusive == FExclusive) return;
  FExclusive = exclusive;
  Reopen();
}

void TSFSDiskFile::SetReadOnly(bool readOnly) {
  if (readOnly == FReadOnly) return;
  FReadOnly = readOnly;
  Reopen();
}

void TSFSDiskFile::SetSize(int64_t size) {
  FPosition = size;
  FUnsynced = true;
  const int64_t current = GetSize();
  // Growing reserves the blocks, so a full disk shows here and not at a later page write.
  if (size > current && ::fallocate(FHandle, 0, current, size - current) == 0) return;
  // errno is still that of fallocate here. A file system without support for it falls through to
  // ftruncate, which sets the length without reserving blocks.
  if (size > current && errno != EOPNOTSUPP) Fail("SetSize");
  if (::ftruncate(FHandle, size) != 0) Fail("SetSize");
}

int64_t TSFSDiskFile::GetSize() const {
  struct stat info {};
  if (::fstat(FHandle, &info) != 0) Fail("GetSize");
  return info.st_size;
}

void TSFSDiskFile::Flush() {
  if (FHandle < 0 || FReadOnly || !FUnsynced) return;
  try {
    platform::FileOps().Sync(FHandle, FFileName);
    // Reached only when Sync did not throw, so after a failed sync the next Flush tries again.
    FUnsynced = false;
  } catch (const platform::EFileWriteError& error) {
    throw ESFSError(std::string("TSFSDiskFile.Flush - ") + error.what());
  }
}

void TSFSDiskFile::StartWriteback() {
  // Advice only: a failure shows at the Flush that follows.
  if (FHandle >= 0 && !FReadOnly) ::sync_file_range(FHandle, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int64_t TSFSDiskFile::Read(void* buffer, int64_t count) {
  auto* out = static_cast<uint8_t*>(buffer);
  int64_t done = 0;
  while (done < count) {
    // pread may return fewer bytes than asked, so the loop goes on until count is reached, the
    // file ends or an error other than EINTR occurs. The caller sees the last two as a short
    // count.
    const ssize_t n =
        ::pread(FHandle, out + done, static_cast<size_t>(count - done), FPosition + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += n;
  }
  FPosition += done;
  return done;
}

int64_t TSFSDiskFile::Write(const void* buffer, int64_t count) {
  if (count == 0) {
    SetSize(FPosition);
    return 0;
  }
  FUnsynced = true;
  // Through the file-operations seam, so that a test can fail any write of a container.
  try {
    platform::FileOps().WriteAt(FHandle, buffer, static_cast<size_t>(count), FPosition, FFileName);
  } catch (const platform::EFileWriteError&) {
    // The position stays where it was, and the caller learns of the failure from a count lower
    // than the one it asked for.
    return 0;
  }
  FPosition += count;
  return count;
}

}  // namespace packages
