#include "platform/scratch_file.h"

#include <fcntl.h>

#include "platform/file_ops.h"

namespace platform {

namespace fs = std::filesystem;

fs::path WriteScratchTemp(const fs::path& target, std::string_view bytes) {
  TFileOps& ops = FileOps();
  const fs::path temp =
      FolderOf(target) / ("." + target.filename().string() + "." + RandomNameSuffix(8) + ".tmp");
  const int fd = ops.Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
  try {
    try {
      ops.Write(fd, bytes.data(), bytes.size(), temp);
    } catch (...) {
      try {
        ops.Close(fd, temp);
      } catch (const EFileWriteError&) {
        // the write's failure is the one to report
      }
      throw;
    }
    ops.Close(fd, temp);
  } catch (...) {
    ops.Remove(temp);
    throw;
  }
  return temp;
}

void WriteScratchFile(const fs::path& target, std::string_view bytes) {
  const fs::path temp = WriteScratchTemp(target, bytes);
  try {
    FileOps().Rename(temp, target);
  } catch (...) {
    FileOps().Remove(temp);
    throw;
  }
}

}  // namespace platform
