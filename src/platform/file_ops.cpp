/*
 * Wraps the POSIX calls for writing, copying, syncing and replacing files, so that a failure
 * becomes an EFileWriteError carrying errno; Remove alone stays silent. FileOps() hands out
 * gRealOps unless SetFileOps has put another object in gOps. The two copying methods try the
 * kernel first and fall back to read and the virtual Write, so an overridden Write sees only the
 * bytes of the fallback. FolderOf, LinkTarget and RandomNameSuffix help to choose names and do not
 * go through TFileOps.
 */
#include "platform/file_ops.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace platform {
namespace {

[[noreturn]] void Fail(const char* what, const std::filesystem::path& path) {
  // Saved first, since building the message may change errno.
  const int error = errno;
  throw EFileWriteError(
      std::string("Cannot ") + what + " \"" + path.string() + "\": " + std::strerror(error), error);
}

// The most copy_file_range is asked for at once, and the buffer of a copy it cannot make.
constexpr size_t kKernelCopyStep = size_t{1} << 30;
constexpr size_t kCopyBuffer = size_t{1} << 18;

// Whether copy_file_range or sendfile cannot copy between these two files at all, as opposed to
// failing.
bool KernelCannotCopy(int error) {
  // EBADF is also what copy_file_range gives for a target opened for appending. A descriptor that
  // is really bad still fails in the read or write of the fallback.
  return error == EXDEV || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP ||
         error == EBADF || error == EPERM;
}

TFileOps gRealOps;
std::atomic<TFileOps*> gOps{nullptr};

}  // namespace

int TFileOps::Open(const std::filesystem::path& path, int flags, mode_t mode) {
  int fd;
  do {
    fd = ::open(path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) Fail("open", path);
  return fd;
}

void TFileOps::Write(int fd, const void* data, size_t size, const std::filesystem::path& path) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    // A return of 0 does not set errno, so without this Fail would report a stale reason.
    if (n == 0) errno = EIO;
    if (n <= 0) Fail("write", path);
    p += n;
    size -= static_cast<size_t>(n);
  }
}

void TFileOps::WriteAt(int fd, const void* data, size_t size, int64_t offset,
                       const std::filesystem::path& path) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) Fail("write", path);
    p += n;
    offset += n;
    size -= static_cast<size_t>(n);
  }
}

void TFileOps::CopyRest(int from, int fd, const std::filesystem::path& path) {
  for (;;) {
    // Null offsets make the kernel use and advance the offsets of both descriptors, so the read
    // loop below carries on exactly where this one stops. A result of 0 goes there too, and a read
    // confirms the end.
    const ssize_t n = ::copy_file_range(from, nullptr, fd, nullptr, kKernelCopyStep, 0);
    if (n > 0 || (n < 0 && errno == EINTR)) continue;
    if (n < 0 && !KernelCannotCopy(errno)) Fail("copy into", path);
    break;
  }
  // The rest, when the kernel cannot copy it or a file that tells no size (a pipe, /proc)
  // ended its copy early.
  const auto buffer = std::make_unique_for_overwrite<char[]>(kCopyBuffer);
  for (;;) {
    const ssize_t n = ::read(from, buffer.get(), kCopyBuffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail("copy into", path);
    if (n == 0) return;
    Write(fd, buffer.get(), static_cast<size_t>(n), path);
  }
}

// Makes one transfer, possibly shorter than most, so a caller repeats it until it returns 0.
// Passing 0 as most would give the same result as the end of the file.
size_t TFileOps::CopySome(int from, int fd, size_t most, const std::filesystem::path& path) {
  for (;;) {
    const ssize_t n = ::sendfile(fd, from, nullptr, most);
    if (n > 0) return static_cast<size_t>(n);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && !KernelCannotCopy(errno)) Fail("copy into", path);
    break;
  }
  // The kernel cannot copy from this file, or it ended: a read tells.
  const size_t size = std::min(most, kCopyBuffer);
  const auto buffer = std::make_unique_for_overwrite<char[]>(size);
  ssize_t n;
  do {
    n = ::read(from, buffer.get(), size);
  } while (n < 0 && errno == EINTR);
  if (n < 0) Fail("copy into", path);
  if (n > 0) Write(fd, buffer.get(), static_cast<size_t>(n), path);
  return static_cast<size_t>(n);
}

void TFileOps::Sync(int fd, const std::filesystem::path& path) {
  // EINVAL means that this kind of file does not support syncing, which is not counted as a
  // failure.
  if (::fsync(fd) != 0 && errno != EINVAL) Fail("sync", path);
}

void TFileOps::Close(int fd, const std::filesystem::path& path) {
  // Linux releases the descriptor even when close is interrupted; closing again could hit one that
  // another thread has just opened.
  if (::close(fd) != 0 && errno != EINTR) Fail("close", path);
}

void TFileOps::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) Fail("replace", to);
}

void TFileOps::Link(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::link(from.c_str(), to.c_str()) != 0) Fail("create", to);
}

void TFileOps::Remove(const std::filesystem::path& path) noexcept { ::unlink(path.c_str()); }

TFileOps& FileOps() {
  TFileOps* ops = gOps.load();
  return ops ? *ops : gRealOps;
}

// The object is not owned here and must stay alive for as long as it is installed.
TFileOps* SetFileOps(TFileOps* ops) { return gOps.exchange(ops); }

std::filesystem::path FolderOf(const std::filesystem::path& file) {
  const std::filesystem::path parent = file.parent_path();
  return parent.empty() ? std::filesystem::path(".") : parent;
}

std::filesystem::path LinkTarget(const std::filesystem::path& path) {
  // As many links as the system itself follows before it gives up.
  constexpr int kMaxLinks = 40;
  std::filesystem::path at = path;
  // The 41st pass lets a chain of exactly 40 links find its end; a 41st link leads to the
  // exception.
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    const std::filesystem::path next = std::filesystem::read_symlink(at, error);
    if (error) return at;  // no link (or none that can be read): the name itself
    // A relative link counts from the folder that holds the link: a/x pointing to b leads to a/b.
    at = next.is_absolute() ? next : FolderOf(at) / next;
  }
  throw EFileWriteError(
      "Cannot follow the links of \"" + path.string() + "\": " + std::strerror(ELOOP), ELOOP);
}

void SyncPath(const std::filesystem::path& path) {
  TFileOps& ops = FileOps();
  const int fd = ops.Open(path, O_RDONLY, 0);
  try {
    ops.Sync(fd, path);
  } catch (...) {
    // Without this a failed sync would leak the descriptor.
    ops.Close(fd, path);
    throw;
  }
  ops.Close(fd, path);
}

std::string RandomNameSuffix(size_t length) {
  // Each thread has its own generator, seeded on first use, so concurrent calls share no state and
  // need no lock.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kCharacters[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string suffix;
  for (size_t i = 0; i < length; ++i) suffix += kCharacters[random() % 36];
  return suffix;
}

}  // namespace platform
