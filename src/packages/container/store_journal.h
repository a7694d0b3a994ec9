#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <unordered_set>
#include <vector>

namespace packages {

// The bytes of a container as stored, for the journal to read, write back and cut.
class TJournalTarget {
 public:
  virtual ~TJournalTarget() = default;
  virtual int64_t ReadStored(int64_t position, void* buffer, int64_t count) = 0;
  virtual int64_t WriteStored(int64_t position, const void* buffer, int64_t count) = 0;
  virtual void SetStoredSize(int64_t size) = 0;
  virtual void SyncStored() = 0;
  // Starts writing what was written so far to the device, without waiting.
  virtual void StartWritingStored() = 0;
};

// A rollback journal that lets a container be changed in place and still be either all old or
// all new after a failure or a killed process. The journal file beside the container (its name
// and "-journal") first gets the container's size; every block of the old bytes is copied into
// it before the block is first changed. Changed old blocks are held in memory until
// the journal holding their old bytes is synced (at Commit, or when too many are held), so the
// container never has a changed byte that the synced journal cannot put back. Bytes past the old
// end go straight to the container: putting back cuts them. Commit syncs the container and then
// removes the journal, which is the step that makes the new state the container's. A journal
// found on opening is rolled back (Recover): the container gets its old bytes and size again.
//
//   TStoreJournal journal(storeFile, size, target);
//   journal.Write(position, bytes, count);   // reads go through Patch
//   journal.Commit();                        // or RollBack()
class TStoreJournal {
 public:
  static constexpr int64_t kBlockSize = 4096;

  // Raises platform::EFileWriteError when the journal cannot be made and synced.
  TStoreJournal(const std::filesystem::path& store, int64_t storedSize, TJournalTarget& target);
  ~TStoreJournal();
  TStoreJournal(const TStoreJournal&) = delete;
  TStoreJournal& operator=(const TStoreJournal&) = delete;

  static std::filesystem::path JournalPath(const std::filesystem::path& store);
  // Puts back what the journal of the store holds and removes it; false when there was none.
  static bool Recover(const std::filesystem::path& store, TJournalTarget& target);

  // The bytes written at position; false when any of them could not be kept or written, after
  // which the journal no longer commits.
  bool Write(int64_t position, const void* buffer, int64_t count);
  // Bytes the container's old state does not use (free pages): their whole blocks are written
  // straight, their old bytes not kept, as a rollback leaves them unused again.
  void Unused(int64_t position, int64_t count);
  // Lays the held bytes over count bytes read from position.
  void Patch(int64_t position, void* buffer, int64_t count) const;
  // Before the container is cut to size: the old bytes past it are journaled and synced first;
  // held changes past it are dropped.
  bool Shrink(int64_t size);
  // Raises ESFSError (after a failed write) or platform::EFileWriteError; the journal then
  // stays, to be rolled back.
  void Commit();
  // The container as it was; the journal goes. Raises when it cannot be put back: the journal
  // then stays for the next opening.
  void RollBack();

 private:
  using TBlock = std::vector<uint8_t>;

  // The held block of that index, its old bytes journaled when it is first met.
  TBlock& Held(int64_t index);
  void Append(int64_t position, const uint8_t* data, int64_t count);
  // Syncs the journal, and the first time its name too.
  void SyncJournal();
  // Syncs the journal and writes the held blocks into the container.
  void Spill();
  void CloseJournal();
  void Discard();

  std::filesystem::path FStore;
  std::filesystem::path FPath;
  int64_t FStoredSize;
  TJournalTarget& FTarget;
  int FFd = -1;
  bool FFailed = false;
  bool FNameSynced = false;
  std::vector<uint8_t> FRecord;            // the record being appended
  std::map<int64_t, TBlock> FHeld;         // changed old blocks not yet in the container
  std::unordered_set<int64_t> FJournaled;  // old blocks whose old bytes the synced journal has
};

}  // namespace packages
