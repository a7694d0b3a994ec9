#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "packages/container/sfs_block_file.h"
#include "packages/container/sfs_user_file_stream.h"
#include "platform/stream.h"

namespace packages {

class TSingleFileSystem;

// The stream under every contained file's stream. Level 0 files are plain and pass straight
// through to the raw stream; other levels keep the "AACS" block format (TSFSBlockFile). Whole-file
// copies go in chunks with progress.
class TSFSAdvancedFileStream : public platform::TStream {
 public:
  // Level 0 on a new file means the container's compression level; an existing file takes its
  // level from its "AACS" header. Raises ESFSError for a missing container, a file that cannot
  // be opened and a damaged compressed header.
  TSFSAdvancedFileStream(TSingleFileSystem* fileSystem, uint8_t level, const std::string& password,
                         const std::string& hintQuestion, const std::string& hintAnswer,
                         uint32_t mode, const std::string& fileName);

  size_t Read(void* buffer, size_t count) override {
    return FBlocks ? FBlocks->Read(buffer, count) : FRaw->Read(buffer, count);
  }
  size_t Write(const void* buffer, size_t count) override {
    return FBlocks ? FBlocks->Write(buffer, count) : FRaw->Write(buffer, count);
  }
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override {
    return FBlocks ? FBlocks->Seek(offset, origin) : FRaw->Seek(offset, origin);
  }
  int64_t Size() override { return FBlocks ? FBlocks->Size() : FRaw->Size(); }
  void SetSize(int64_t size) override { FBlocks ? FBlocks->SetSize(size) : FRaw->SetSize(size); }

  // The whole file into target from its start; both positions are restored afterwards.
  void SaveToStream(platform::TStream& target);
  // Replaces the contents with the whole of source.
  void LoadFromStream(platform::TStream& source);
  // Replaces the contents with the bytes, written from where they lie.
  void LoadFromMemory(const uint8_t* bytes, size_t size);
  // Writes a new disk file, replacing an old one only once all bytes are written.
  void SaveToFile(const std::filesystem::path& fileName);
  void LoadFromFile(const std::filesystem::path& fileName);

  uint8_t Level() const { return FLevel; }
  // Percent saved by compression; 0 for plain files.
  double CompressionRatio() const { return FBlocks ? FBlocks->CompressionRatio() : 0; }
  const std::string& FileName() const { return FFileName; }

  // Percentages 0, after each chunk, and 100 of a whole-file copy.
  std::function<void(double percent)> OnProgress;

 private:
  void Progress(double percent) const {
    if (OnProgress) OnProgress(percent);
  }
  // Reads the whole file from its start and hands it to sink chunk by chunk.
  void CopyOut(const std::function<void(const uint8_t*, size_t)>& sink, size_t chunkSize,
               const char* readError);

  std::unique_ptr<TSFSUserFileStream> FRaw;
  std::unique_ptr<TSFSBlockFile>
      FBlocks;  // compressed files only; declared after FRaw, which it uses
  std::string FFileName;
  uint8_t FLevel = 0;
  size_t FCopyBufferSize = 1048576;
};

}  // namespace packages
