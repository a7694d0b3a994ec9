#pragma once

#include "packages/container/sfs_abstract_file.h"

namespace packages {

// A part file on disk, moved with pread/pwrite at the kept position. Opening takes an advisory
// lock (flock): exclusive when the file is opened exclusively, shared otherwise, so an exclusive
// opener and any other opener of the same file exclude each other, within a process too.
class TSFSDiskFile : public TSFSAbstractFile {
 public:
  TSFSDiskFile(std::filesystem::path fileName, bool exclusive, bool readOnly);
  ~TSFSDiskFile() override;

  void SetExclusive(bool exclusive) override;
  void SetReadOnly(bool readOnly) override;
  void SetSize(int64_t size) override;
  int64_t GetSize() const override;
  void Close() override;
  // Syncs the file, unless nothing was written since it was last synced here.
  void Flush() override;
  void StartWriteback() override;
  void Open(bool create) override;
  int64_t Read(void* buffer, int64_t count) override;
  // Writing 0 bytes sets the end of the file at the position.
  int64_t Write(const void* buffer, int64_t count) override;

  std::filesystem::path Folder() const { return FFileName.parent_path(); }
  bool IsOpen() const { return FHandle >= 0; }

 private:
  void Reopen();
  [[noreturn]] void Fail(const char* operation) const;

  int FHandle = -1;
  // Something was written (or the file opened) since the last sync: a sync has work to do.
  bool FUnsynced = false;
};

}  // namespace packages
