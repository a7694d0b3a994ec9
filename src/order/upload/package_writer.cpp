/*
 * Streams source files into the sink part by part while the part's CRC, its byte count and the
 * directory records move on together. EndPart folds the finished part's CRC and length into the
 * package register, and WriteTrailer sends the directory and that register as one last part.
 * BeginPart has to precede AddFile, because a file's offset is taken from the byte count it
 * resets.
 */
#include "order/upload/package_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "order/upload/order_error.h"
#include "order/upload/package_sink.h"

namespace order {
namespace {

// A file read from its start, closed by the destructor.
class TSourceFile {
 public:
  explicit TSourceFile(const std::filesystem::path& path)
      : FFd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (FFd < 0)
      throw EOrderError("TFilestream.create ex: " + std::string(std::strerror(errno)) + "," +
                        path.string());
  }
  ~TSourceFile() { close(FFd); }
  TSourceFile(const TSourceFile&) = delete;
  TSourceFile& operator=(const TSourceFile&) = delete;

  size_t Read(char* buffer, size_t size, const std::filesystem::path& path) const {
    for (;;) {
      const ssize_t n = read(FFd, buffer, size);
      // Zero means the end of the file and ends AddFile's loop; a read interrupted by a signal is
      // simply tried again.
      if (n >= 0) return static_cast<size_t>(n);
      if (errno != EINTR)
        throw EOrderError("read: " + std::string(std::strerror(errno)) + "," + path.string());
    }
  }

 private:
  int FFd;
};

}  // namespace

void TPackageWriter::BeginPart() {
  FPartFiles.clear();
  FPartCrc.Restart();
  FPartBytes = 0;
  FPartJoined = false;
  FSink.BeginPart();
}

void TPackageWriter::AddFile(const std::filesystem::path& path, const std::string& folder,
                             int32_t imageNumber, int32_t imageCount) {
  const TSourceFile file(path);
  // The file begins where the part stands now: after files of 100 and 50 bytes the third gets
  // offset 150.
  const int64_t offset = FPartBytes;
  int64_t size = 0;
  while (const size_t n = file.Read(FPartCrc.Buffer(), TBackgroundCrc::kBlock, path)) {
    FSink.Write(FPartCrc.Take(n), n);
    FPartBytes += static_cast<int64_t>(n);
    size += static_cast<int64_t>(n);
  }
  if (size == 0) throw EOrderError("op.size=0," + path.string());
  FPartFiles.push_back({offset, imageNumber, imageCount, path, size});
  FDirectory.Add(size, path.filename().string(), folder);
}

void TPackageWriter::EndPart() {
  // The part's bytes are read once: the running register takes the part's CRC over.
  const uint32_t crc = CrcOfRegister(FPartCrc.Register());
  FRegister = CombineCrcRegister(FRegister, crc, FPartBytes);
  // Set before the sink's own EndPart, so a failure raised there still finds PartJoined true and
  // the register covering the part.
  FPartJoined = true;
  FSink.EndPart(crc);
}

void TPackageWriter::WriteTrailer(const TPackageTexts& texts) {
  BeginPart();
  const std::string bytes = FDirectory.Bytes(texts);
  Put(bytes.data(), bytes.size());
  // The register is stored as it stands over every byte before it, not inverted.
  const uint32_t stored =
      CombineCrcRegister(FRegister, CrcOfRegister(FPartCrc.Register()), FPartBytes);
  char crc[TPackageDirectory::kCrcBytes];
  // Low byte first: a register of 0x11223344 is stored as 44 33 22 11.
  for (size_t i = 0; i < sizeof crc; ++i) crc[i] = static_cast<char>((stored >> (8 * i)) & 0xFF);
  Put(crc, sizeof crc);
  EndPart();
}

void TPackageWriter::Put(const char* data, size_t size) {
  FSink.Write(data, size);
  FPartCrc.Add(data, size);
  FPartBytes += static_cast<int64_t>(size);
}

}  // namespace order
