#include "platform/scratch_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <functional>

#include "platform/file_ops.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// A new temporary beside the target that fill writes through its descriptor; on any failure the
// temporary goes.
fs::path WriteTemp(const fs::path& target, const std::function<void(int, const fs::path&)>& fill) {
  TFileOps& ops = FileOps();
  const fs::path temp =
      FolderOf(target) / ("." + target.filename().string() + "." + RandomNameSuffix(8) + ".tmp");
  const int fd = ops.Open(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
  try {
    try {
      fill(fd, temp);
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

void PutInPlace(const fs::path& temp, const fs::path& target) {
  try {
    FileOps().Rename(temp, target);
  } catch (...) {
    FileOps().Remove(temp);
    throw;
  }
}

// A file opened for reading, closed by the destructor.
class TReadFile {
 public:
  explicit TReadFile(const fs::path& path) : FFd(FileOps().Open(path, O_RDONLY, 0)) {}
  ~TReadFile() { ::close(FFd); }
  TReadFile(const TReadFile&) = delete;
  TReadFile& operator=(const TReadFile&) = delete;
  int Fd() const { return FFd; }

 private:
  int FFd;
};

}  // namespace

fs::path WriteScratchTemp(const fs::path& target, std::string_view bytes) {
  return WriteTemp(target, [&](int fd, const fs::path& temp) {
    FileOps().Write(fd, bytes.data(), bytes.size(), temp);
  });
}

void WriteScratchFile(const fs::path& target, std::string_view bytes) {
  PutInPlace(WriteScratchTemp(target, bytes), target);
}

void CopyScratchFile(const fs::path& source, const fs::path& target) {
  const TReadFile in(source);
  PutInPlace(
      WriteTemp(target,
                [&](int fd, const fs::path& temp) { FileOps().CopyRest(in.Fd(), fd, temp); }),
      target);
}

}  // namespace platform
