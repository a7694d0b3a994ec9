#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "packages/container/sfs_advanced_file_stream.h"
#include "platform/stream.h"

namespace packages {

class TSingleFileSystem;

// The stream through which users read and write one contained file. Read-only when opened with
// the low two mode bits 0; mode $FFFF creates the file (replacing an old one that is not open).
class TSFSFileStream : public platform::TStream {
 public:
  TSFSFileStream(TSingleFileSystem* fileSystem, const std::string& fileName, uint32_t mode,
                 const std::string& password = "", const std::string& hintQuestion = "",
                 const std::string& hintAnswer = "", uint8_t compressionLevel = 0);

  size_t Read(void* buffer, size_t count) override { return FStream->Read(buffer, count); }
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, platform::TSeekOrigin origin) override {
    return FStream->Seek(offset, origin);
  }
  int64_t Size() override { return FStream->Size(); }
  void SetSize(int64_t size) override;

  void SaveToStream(platform::TStream& target) { FStream->SaveToStream(target); }
  void LoadFromStream(platform::TStream& source);
  void LoadFromMemory(const uint8_t* bytes, size_t size);
  void SaveToFile(const std::filesystem::path& fileName) { FStream->SaveToFile(fileName); }
  void LoadFromFile(const std::filesystem::path& fileName);

  bool ReadOnly() const { return FReadOnly; }
  const std::string& FileName() const { return FFileName; }
  uint8_t Level() const { return FStream->Level(); }
  // Progress of the whole-file copies, in percent.
  void SetOnProgress(std::function<void(double percent)> handler) {
    FStream->OnProgress = std::move(handler);
  }

 private:
  void CheckWritable(const char* operation) const;

  std::unique_ptr<TSFSAdvancedFileStream> FStream;
  bool FReadOnly;
  std::string FFileName;
};

}  // namespace packages
