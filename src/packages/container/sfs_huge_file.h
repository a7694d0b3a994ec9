#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packages/container/sfs_abstract_file.h"
#include "packages/container/store_journal.h"

namespace packages {

// The logical byte space of a container: the data areas of a chain of part files, each starting
// with a 280-byte part header ("AAMVHFSS", the part size, the next part's file name). Part 0 may
// carry foreign bytes before its part header (the start offset). Between BeginJournal and
// CommitJournal the bytes are changed under a rollback journal (TStoreJournal): closing without
// the commit, or opening after a killed process, puts back the bytes from before BeginJournal.
class TSFSHugeFile : private TJournalTarget {
 public:
  static constexpr int64_t kPartHeaderSize = 280;

  // partSize -1 takes the size from the volume. Raises ESFSError below the smallest part size.
  TSFSHugeFile(std::filesystem::path fileName, int64_t partSize, bool inMemory, bool exclusive,
               bool readOnly);
  ~TSFSHugeFile() override;
  TSFSHugeFile(const TSFSHugeFile&) = delete;
  TSFSHugeFile& operator=(const TSFSHugeFile&) = delete;

  // Creating replaces any chain of that name; opening follows the chain, and when tolerant keeps
  // the parts before a rejected one. Returns success.
  bool Open(bool create, bool tolerant);
  void Close();
  void Flush();
  void StartWriteback();

  int64_t Read(void* buffer, int64_t count);
  int64_t Write(const void* buffer, int64_t count);
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  int64_t Seek(TSeekOrigin origin, int64_t offset);
  void SetPosition(int64_t position);
  int64_t GetPosition() const { return FPosition; }
  void SetSize(int64_t size);
  int64_t GetSize() const { return FSize; }

  bool RenameFile(const std::filesystem::path& newName);
  void DeleteFiles();
  void AddPartFile();
  void DeleteLastPartFile();

  // Changes from here on are undone unless CommitJournal comes (not in memory).
  void BeginJournal();
  // Makes the changes the file's; raises when they cannot be (they are then undone on closing).
  void CommitJournal();
  bool Journaled() const { return FJournal != nullptr; }
  // Bytes that the state from before BeginJournal does not use: changed without journaling.
  void Unused(int64_t position, int64_t count) {
    if (FJournal) FJournal->Unused(position, count);
  }
  // Puts back a journal that a killed process left beside the named container.
  static void RecoverJournal(const std::filesystem::path& fileName);

  const std::filesystem::path& FileName() const { return FFileName; }
  int64_t PartSize() const { return FPartSize; }
  int64_t StartOffset() const { return FStartOffset; }
  size_t PartCount() const { return FParts.size(); }
  const std::filesystem::path& PartFileName(size_t index) const;
  bool InMemory() const { return FInMemory; }

  // The next-part name of the part header at `offset` of `part` (empty in the last part).
  static std::string ReadNextPartName(TSFSAbstractFile& part, int64_t offset);
  // Where part 0's part header starts: the first "AAMVHFSS" followed 280 bytes later by
  // "AASFSSGN", or 0.
  static int64_t FindStartOffset(TSFSAbstractFile& part0);

 private:
  struct TLocation {
    size_t part;
    int64_t filePosition;
    int64_t room;  // bytes of capacity left in that part from there
  };

  int64_t ReadStored(int64_t position, void* buffer, int64_t count) override;
  int64_t WriteStored(int64_t position, const void* buffer, int64_t count) override;
  void SetStoredSize(int64_t size) override;
  void SyncStored() override { Flush(); }
  void StartWritingStored() override { StartWriteback(); }

  bool InternalOpen(bool create, bool tolerant);
  void RequireOpen() const;
  bool OpenChain(bool tolerant);
  bool AcceptPart(TSFSAbstractFile& part, size_t index, std::string& nextName) const;
  std::unique_ptr<TSFSAbstractFile> OpenPart(const std::filesystem::path& name, bool create) const;
  void WritePartHeader(size_t index, const std::string& nextName);
  int64_t HeaderOffset(size_t index) const { return index == 0 ? FStartOffset : 0; }
  TLocation Locate(int64_t logical) const;
  std::filesystem::path NewPartName() const;
  void DeleteExistingChain() const;

  std::filesystem::path FFileName;
  bool FExclusive;
  bool FReadOnly;
  bool FInMemory;
  int64_t FPosition = 0;
  int64_t FSize = 0;
  int64_t FPartSize;
  int64_t FPartCapacity = 0;
  std::vector<std::unique_ptr<TSFSAbstractFile>> FParts;
  bool FOpen = false;
  int64_t FStartOffset = 0;
  std::unique_ptr<TStoreJournal> FJournal;
};

}  // namespace packages
