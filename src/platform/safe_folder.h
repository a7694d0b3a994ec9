#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Builds a folder so that it is either all new or, after any failure, the old one untouched: the
// files go into a fresh folder beside the target, which Commit syncs and renames over the target
// (the old one moved aside first and removed once the new one is in place) and follows with a
// sync of the parent folder. Without Commit the fresh folder is removed. A target reached
// through symbolic links is the folder they lead to; a target that is no folder is refused.
// Fresh and aside folders that killed writers left beside the target go at the next write.
// File writes, renames and syncs go through FileOps() (file_ops.h); failures raise
// EFileWriteError.
//
//   TSafeFolder folder(path);
//   folder.WriteFile("a.txt", bytes);
//   folder.Commit();
class TSafeFolder {
 public:
  // target may end with a separator.
  explicit TSafeFolder(const std::filesystem::path& target);
  ~TSafeFolder();
  TSafeFolder(const TSafeFolder&) = delete;
  TSafeFolder& operator=(const TSafeFolder&) = delete;

  // The fresh folder the files go to; it exists and is empty at first.
  const std::filesystem::path& TempPath() const { return FTemp; }
  // The folder replaced: the target given, or where its links lead.
  const std::filesystem::path& Target() const { return FTarget; }
  // A new file of the fresh folder, synced: the folder is new, so no file of it needs the
  // temporary and the rename of TSafeFile.
  void WriteFile(const std::string& name, std::string_view bytes);
  void Commit();

 private:
  // A shared lock (flock) on a folder while the object lives: a live writer's folders are
  // never taken for a killed one's leftovers.
  class TLock {
   public:
    explicit TLock(const std::filesystem::path& folder);
    ~TLock();
    TLock(const TLock&) = delete;
    TLock& operator=(const TLock&) = delete;

   private:
    int FFd;
  };

  void PutInPlace(const std::filesystem::path& aside);

  std::filesystem::path FTarget;
  std::filesystem::path FTemp;
  std::optional<TLock> FTempLock;
  bool FCommitted = false;
};

}  // namespace platform
