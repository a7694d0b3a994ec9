#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/stream.h"

namespace engine {

// Failures of the archive itself (not of the streams or files below it).
class EzsStorageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One stream of the archive as the index describes it.
struct TzsStreamEntry {
  std::string Name;       // UTF-8
  std::string RawName;    // the 8-bit form the index stores
  std::string Folded;     // Name as names compare (FoldNameCase), for the lookups by name
  bool InSource = false;  // the data still lies in the read-only source file
  int64_t Offset = 0;
  int64_t Size = 0;
};

// The "STOR" archive of named byte streams. It works on a working stream that holds a valid
// archive after every public operation: in memory up to MemoryCache bytes, then in a temporary
// file, or the archive file itself (direct mode). An archive opened read-only stays untouched:
// its streams are read from it on demand until replaced. Every public operation holds a lock; a
// nested call on the same thread (from an event) is refused.
class TzsStorage {
 public:
  static constexpr int32_t kDefaultMemoryCache = 10485760;
  static constexpr size_t kCopyBufferSize = 61440;

  TzsStorage();
  ~TzsStorage();
  TzsStorage(const TzsStorage&) = delete;
  TzsStorage& operator=(const TzsStorage&) = delete;

  bool AutoSave() const { return FAutoSave; }
  void SetAutoSave(bool value);
  // The source file while the working stream is the storage's own, else the working file.
  std::string FileName();
  void SetFileName(const std::string& name);
  int32_t MemoryCache() const { return FMemoryCache; }
  void SetMemoryCache(int32_t value);
  int StreamCount() { return GetStreamCount(); }

  void Clear();
  void Open(const std::filesystem::path& fileName);
  void OpenDirect(const std::filesystem::path& fileName);
  void LoadFromStream(platform::TStream& stream);
  // Writes the compact form through a temporary file renamed over the target.
  void SaveToFile(const std::filesystem::path& fileName);
  void SaveToStream(platform::TStream& stream);

  void ReadStream(const std::string& name, platform::TStream& target);
  void WriteStream(const std::string& name, platform::TStream& source);
  void DeleteStream(const std::string& name);
  void RenameStream(const std::string& oldName, const std::string& newName);
  bool StreamExists(const std::string& name);
  int IndexOfStream(const std::string& name);
  int GetStreamCount();
  std::string GetStreamName(int index);
  // The index entry (offset in the source file for in-source entries); nothing outside the range.
  bool GetStreamEntry(int index, TzsStreamEntry& entry);
  std::string GetUniqueStreamName(const std::string& suffix);
  static bool IsTempStreamName(const std::string& name);

  // Groups writes so that the working index is written once, when the update ends. Until then no
  // block the working index on disk refers to is overwritten or cut off: a failure or a crash in
  // between leaves the archive as it was before the update. Opening or clearing is refused while
  // an update runs. When the update ends by an exception, what was written so far is still kept.
  class TUpdate {
   public:
    explicit TUpdate(TzsStorage& storage);
    ~TUpdate();
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;
    // Writes the working index; the update is over.
    void Commit();

   private:
    TzsStorage* FStorage;
  };

  // The working stream's file when it is a named one (an archive opened directly); empty while
  // it is in memory or in its temporary file, which has no name (for tests and tools).
  std::string WorkingFileName();

 private:
  class TLockGuard;

  void Lock();
  void Unlock();
  void Reset();
  void DeleteTempFile();
  void ReadIndex(platform::TStream& stream, bool inSource);
  void WriteHeader();
  void WriteWorkingIndex();
  // The index changed: written now, or when the running update ends.
  void IndexChanged();
  void EndUpdate();
  void CheckNoUpdate() const;
  void ReleaseBlock(const TzsStreamEntry& entry);
  void RebuildLookup();
  void WriteArchive(platform::TStream& target);
  void ReleaseSource();
  void SetWorkingSize(int64_t size);
  void MoveToTempFile();
  void MoveBlock(int64_t size, int64_t target, int64_t source);
  void CopyBytes(platform::TStream& from, int64_t fromPos, platform::TStream& to, int64_t toPos,
                 int64_t size);
  void StoreAt(int64_t position, platform::TStream& source, int64_t size);
  int64_t PlaceNew(platform::TStream& source, int64_t size);
  int64_t IndexSize() const;
  int64_t DataEnd() const;
  using TBlocks = std::vector<std::pair<int64_t, int64_t>>;  // offset and size
  // The blocks in use or held, in offset order.
  TBlocks SortedBlocks() const;
  // The first gap of at least size bytes between the sorted blocks, else the end of the data.
  int64_t FirstFit(const TBlocks& sorted, int64_t size) const;
  int64_t FindFreeSpace(int64_t size) const;
  // The same in an update, from the blocks kept for it.
  int64_t FindFreeSpaceInUpdate(int64_t size);
  void ForgetUpdateBlocks();
  int Find(const std::string& name) const;
  platform::TStream& DataStreamOf(const TzsStreamEntry& entry);

  bool FBusy = false;
  bool FAutoSave = false;
  std::recursive_mutex FMutex;
  int32_t FMemoryCache = kDefaultMemoryCache;
  std::unique_ptr<platform::TStream> FWork;
  platform::TMemoryStream* FWorkMemory = nullptr;  // FWork while it is in memory
  std::string FWorkFileName;
  bool FOwnsTemp = true;
  std::unique_ptr<platform::TFileStream> FSource;
  std::string FSourceFileName;
  std::vector<TzsStreamEntry> FIndex;
  std::unordered_map<std::string, int> FLookup;  // Folded name -> position in FIndex
  bool FUpdating = false;
  bool FIndexPending = false;
  bool FShrinkPending = false;
  // Blocks the working index on disk may still refer to: kept out of reuse until it is rewritten.
  std::vector<std::pair<int64_t, int64_t>> FHeld;
  // In an update: the blocks in use or held, in offset order, made at its first placement.
  // Nothing but its placements takes or frees a block then (a replaced or deleted stream's block
  // is held), so each new block is added in turn; anything that moves blocks drops them.
  TBlocks FUpdateBlocks;
  bool FUpdateBlocksKnown = false;
  std::vector<uint8_t> FBuffer;
};

}  // namespace engine
