#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Writes a file so that it is either all new or, after any failure, the old one untouched: the
// bytes go to a temporary file in the target's folder, which Commit syncs, renames over the
// target and follows with a sync of the folder. Without Commit the temporary file is removed.
// A target reached through symbolic links is the file they lead to: that file is replaced, and
// the links stay. A pipe or a character device at the target is written straight (there is no
// old file to keep); any other kind of file that is no regular one (a folder, a socket, a block
// device) is refused. All system calls go through FileOps() (file_ops.h); failures raise
// EFileWriteError.
//
//   TSafeFile f(path);
//   f.Write(bytes);   // or let a library write TempPath() by name
//   f.Commit();
class TSafeFile {
 public:
  // mode: the new file's permissions; by default those of the file it replaces, else
  // 0666 less the umask.
  explicit TSafeFile(const std::filesystem::path& target, std::optional<mode_t> mode = {});
  ~TSafeFile();
  TSafeFile(const TSafeFile&) = delete;
  TSafeFile& operator=(const TSafeFile&) = delete;

  void Write(std::string_view bytes);
  void Write(const void* data, size_t size);
  // Up to most bytes of the open file from, from its offset (FileOps().CopySome); 0 at its end.
  // The bytes start on their way to the disk at once, so that Commit's sync has little left.
  size_t CopyFrom(int from, size_t most);
  // The temporary file, for libraries that write a file by name (it exists and is empty; a
  // library may also replace it). Write and writing TempPath() by name do not mix. For a target
  // written straight, the name of the open target.
  const std::filesystem::path& TempPath() const { return FTemp; }
  // The file replaced: the target given, or where its links lead.
  const std::filesystem::path& Target() const { return FTarget; }
  void Commit();
  // Like Commit, but puts the file in place only where none is yet: false (and the temporary
  // file goes) when another writer created the target first, or when it is written straight.
  bool CommitNew();

 private:
  // A pipe or a character device at the target is opened for the bytes to go straight in.
  void OpenStraight(mode_t type);
  void CloseFd();
  // Returns the temporary synced, open and locked: the caller closes it once it has its name.
  int SyncTemp();

  std::filesystem::path FTarget;
  std::filesystem::path FTemp;
  int FFd = -1;
  bool FStraight = false;
  bool FCommitted = false;
};

// The whole file at once through TSafeFile.
void SafeSaveFile(const std::filesystem::path& target, std::string_view bytes,
                  std::optional<mode_t> mode = {});
// The whole file through TSafeFile::CommitNew: false when the target already exists.
bool SafeCreateFile(const std::filesystem::path& target, std::string_view bytes,
                    std::optional<mode_t> mode = {});

}  // namespace platform
