#pragma once

#include <vector>

#include "packages/container/sfs_abstract_file.h"

namespace packages {

// A part held in memory; it can only be created, and is filled by the caller.
class TSFSMemoryFile : public TSFSAbstractFile {
 public:
  using TSFSAbstractFile::TSFSAbstractFile;

  void SetSize(int64_t size) override;
  int64_t GetSize() const override { return static_cast<int64_t>(FData.size()); }
  void Close() override {}
  void Flush() override {}
  void StartWriteback() override {}
  void Open(bool create) override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;

 private:
  std::vector<uint8_t> FData;
};

}  // namespace packages
