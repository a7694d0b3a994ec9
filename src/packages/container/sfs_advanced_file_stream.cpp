#include "packages/container/sfs_advanced_file_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_error.h"
#include "packages/container/single_file_system.h"
#include "platform/file_ops.h"
#include "platform/file_stream.h"
#include "platform/safe_file.h"

namespace packages {
namespace {

// Disk files are written in 256 KiB chunks: measured, the kernel takes them into its page cache
// clearly faster than 1 MiB writes.
constexpr size_t kDiskWriteChunk = 262144;

}  // namespace

TSFSAdvancedFileStream::TSFSAdvancedFileStream(TSingleFileSystem* fileSystem, uint8_t level,
                                               const std::string& password,
                                               const std::string& hintQuestion,
                                               const std::string& hintAnswer, uint32_t mode,
                                               const std::string& fileName)
    : FFileName(fileName) {
  if (!fileSystem) throw ESFSError("TSFSAdvancedFileStream.Create - SingleFileSystem = nil.");
  FRaw = std::make_unique<TSFSUserFileStream>(fileSystem, fileName, mode, password, hintQuestion,
                                              hintAnswer);
  FLevel = mode == kModeCreate ? (level == 0 ? fileSystem->CompressionLevel() : level) : 0;
  if (mode == kModeCreate) {
    if (FLevel != 0)
      FBlocks = std::make_unique<TSFSBlockFile>(*FRaw, fileSystem->RelativeOffsets(), FLevel);
  } else if (TSFSBlockFile::IsCompressed(*FRaw)) {
    FBlocks = std::make_unique<TSFSBlockFile>(*FRaw, fileSystem->RelativeOffsets());
    FLevel = FBlocks->Level();
  }
  if (FBlocks) FCopyBufferSize = FBlocks->BlockSize();
}

void TSFSAdvancedFileStream::CopyOut(const std::function<void(const uint8_t*, size_t)>& sink,
                                     size_t chunkSize, const char* readError) {
  const int64_t total = Size();
  // No larger than the file: reading a small one does not pay for clearing a MiB.
  std::vector<uint8_t> buffer(
      static_cast<size_t>(std::clamp<int64_t>(total, 1, static_cast<int64_t>(chunkSize))));
  SetPosition(0);
  Progress(0);
  for (int64_t done = 0; done < total;) {
    const size_t chunk = Read(buffer.data(), buffer.size());
    if (chunk == 0) throw ESFSError(readError);
    sink(buffer.data(), chunk);
    done += static_cast<int64_t>(chunk);
    Progress(static_cast<double>(done) * 100 / static_cast<double>(total));
  }
}

void TSFSAdvancedFileStream::SaveToStream(platform::TStream& target) {
  const int64_t ownPosition = Position();
  const int64_t targetPosition = target.Position();
  CopyOut([&](const uint8_t* bytes, size_t count) { target.WriteBuffer(bytes, count); },
          FCopyBufferSize, "TSFSAdvancedFileStream.SaveToStream - read error.");
  Progress(100);
  SetPosition(ownPosition);
  target.SetPosition(targetPosition);
}

void TSFSAdvancedFileStream::LoadFromStream(platform::TStream& source) {
  SetSize(0);
  source.SetPosition(0);
  const int64_t total = source.Size();
  // No larger than the source: a small file does not pay for clearing a buffer of a MiB.
  std::vector<uint8_t> buffer(
      static_cast<size_t>(std::clamp<int64_t>(total, 1, static_cast<int64_t>(FCopyBufferSize))));
  Progress(0);
  for (int64_t done = 0; done < total;) {
    const size_t chunk = source.Read(buffer.data(), buffer.size());
    if (chunk == 0) break;
    WriteBuffer(buffer.data(), chunk);
    done += static_cast<int64_t>(chunk);
    Progress(static_cast<double>(done) * 100 / static_cast<double>(total));
  }
  Progress(100);
}

void TSFSAdvancedFileStream::LoadFromMemory(const uint8_t* bytes, size_t size) {
  SetSize(0);
  Progress(0);
  // A plain file goes in one write, which takes all its pages at once; a compressed one block
  // by block.
  const size_t chunkSize = FBlocks ? FCopyBufferSize : size;
  for (size_t done = 0; done < size;) {
    const size_t chunk = std::min(size - done, chunkSize);
    WriteBuffer(bytes + done, chunk);
    done += chunk;
    Progress(static_cast<double>(done) * 100 / static_cast<double>(size));
  }
  Progress(100);
}

void TSFSAdvancedFileStream::SaveToFile(const std::filesystem::path& fileName) {
  constexpr const char* kReadError = "TSFSAdvancedFileStream.SaveToFile - read error.";
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(fileName, error))) {
    // An old file stays whole until the new one is complete and synced.
    platform::TSafeFile file(fileName);
    CopyOut([&](const uint8_t* bytes, size_t count) { file.Write(bytes, count); }, kDiskWriteChunk,
            kReadError);
    file.Commit();
  } else {
    // A new file: O_EXCL never follows a link planted meanwhile, and a failure removes it.
    platform::TFileOps& ops = platform::FileOps();
    int fd = ops.Open(fileName, O_WRONLY | O_CREAT | O_EXCL, 0666);
    try {
      CopyOut([&](const uint8_t* bytes, size_t count) { ops.Write(fd, bytes, count, fileName); },
              kDiskWriteChunk, kReadError);
      ops.Close(std::exchange(fd, -1), fileName);
    } catch (...) {
      if (fd >= 0) ::close(fd);
      ops.Remove(fileName);
      throw;
    }
  }
  Progress(100);
}

void TSFSAdvancedFileStream::LoadFromFile(const std::filesystem::path& fileName) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  LoadFromStream(file);
}

}  // namespace packages
