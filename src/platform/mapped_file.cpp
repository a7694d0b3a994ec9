/*
 * Maps a whole file for reading and unmaps it on destruction; failures are collected in error so
 * that the descriptor is closed on every path before the exception is raised.
 */
#include "platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_stream.h"

namespace platform {

TMappedFile::TMappedFile(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  void* mapping = MAP_FAILED;
  int error = 0;
  if (fd < 0 || ::fstat(fd, &status) != 0) {
    // Saved at once, since the later close may overwrite errno.
    error = errno;
  } else if (status.st_size > 0) {
    FSize = static_cast<size_t>(status.st_size);
    // Populated at once: one call maps every page instead of a fault for each few.
    mapping = ::mmap(nullptr, FSize, PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (mapping == MAP_FAILED) error = errno;
  }
  // The mapping stays valid without the descriptor.
  if (fd >= 0) ::close(fd);
  if (error != 0)
    throw EFOpenError("Cannot open file \"" + path.string() + "\". " + std::strerror(error));
  // An empty file is never mapped, as mmap refuses a length of zero, and keeps a null pointer.
  if (mapping != MAP_FAILED) FData = static_cast<const uint8_t*>(mapping);
}

TMappedFile::~TMappedFile() {
  if (FData) ::munmap(const_cast<uint8_t*>(FData), FSize);
}

}  // namespace platform
