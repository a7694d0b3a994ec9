#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/container/dir_manager.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/user_file_handle.h"
#include "packages/container/user_file_page_map_manager.h"
#include "platform/stream.h"

namespace packages {

class TSFSFileStream;

// Overwrite modes of the bulk operations.
enum TOverwriteMode : int { omReplace = 0, omKeep = 1, omAsk = 2 };

// The single-file container as its users see it: folders, search, files by path and by handle,
// import from and export to disk folders. Every operation writes its pages at once, so the file
// is consistent between operations. Paths are UTF-8, relative to the current folder unless they
// start with "\" or "/". Single-threaded.
class TSingleFileSystem {
 public:
  // Mode $FFFF creates (replacing any container of that name); otherwise the low two bits give
  // the access (0 read-only) and $10 asks for exclusive use. Raises ESFSError.
  TSingleFileSystem(const std::filesystem::path& fileName, uint32_t mode,
                    const std::string& password = "", const std::string& hintQuestion = "",
                    const std::string& hintAnswer = "", uint8_t compressionLevel = 0);
  TSingleFileSystem(const std::filesystem::path& fileName, uint32_t mode, bool inMemory,
                    const std::string& password, const std::string& hintQuestion,
                    const std::string& hintAnswer, uint8_t compressionLevel, int32_t pageSize,
                    int32_t extentSize, int64_t partSize, int32_t minPageSize = kMinPageSize);
  ~TSingleFileSystem();
  TSingleFileSystem(const TSingleFileSystem&) = delete;
  TSingleFileSystem& operator=(const TSingleFileSystem&) = delete;

  // True when the container has no password or the password opens it.
  static bool CheckPassword(const std::filesystem::path& fileName, const std::string& password);

  uint8_t CompressionLevel() const { return FPageFile->CompressionLevel(); }
  void SetCompressionLevel(uint8_t level);
  bool IsPasswordProtected() const { return FPageFile->IsPasswordProtected(); }
  int64_t GetFileSystemSize() const { return FPageFile->File().GetSize(); }
  // The changes from BeginUpdate on take effect only at CommitUpdate: they are undone when the
  // container is freed without it, or on the next opening after the process was killed. They are
  // written in place, so an update costs what it changes.
  void BeginUpdate();
  void CommitUpdate() { FPageFile->File().CommitJournal(); }
  // Block links are relative to their block (stored version above 2.601).
  bool RelativeOffsets() const { return FRelativeOffsets; }
  bool ReadOnly() const { return FPageFile->ReadOnly(); }
  const std::string& Password() const { return FPassword; }
  const std::filesystem::path& FileName() const { return FFileName; }
  int LastError() const { return FLastError; }

  // Folders.
  bool ChDir(std::string_view path);
  const std::string& GetCurrentDir() const { return FDirs->GetCurrentDir(); }
  bool MkDir(std::string_view path);
  bool ForceDirectories(std::string_view path);
  bool RemoveDir(std::string_view path);
  bool DirectoryExists(std::string_view path) { return FDirs->DirectoryExists(path); }
  bool IsDirectoryEmpty(std::string_view path);
  // The number of files deleted; 0 for a missing folder.
  int DeleteDirectory(std::string_view path);

  // Search (a search must be closed to free its slot).
  int FindFirst(std::string_view mask, int32_t attributes, TSFSSearchRec& rec) {
    return FDirs->FindFirst(mask, attributes, rec);
  }
  int FindNext(TSFSSearchRec& rec) { return FDirs->FindNext(rec); }
  void FindClose(TSFSSearchRec& rec) { FDirs->FindClose(rec); }

  // Files by path.
  bool FileExists(std::string_view path) const { return FDirs->ResolvePath(path) >= 0; }
  // Refuses a file that is open (LastError -16) and a folder that is not empty.
  bool DeleteFile(std::string_view path);
  bool RenameFile(std::string_view oldPath, std::string_view newPath);
  bool CopyFile(std::string_view source, std::string_view target, const std::string& password);
  bool MoveFile(std::string_view source, std::string_view target, const std::string& password);
  int32_t FileGetAttr(std::string_view path) const;
  int FileSetAttr(std::string_view path, int32_t attributes);
  int32_t FileAge(std::string_view path) const;
  int FileSetDate(int32_t handle, int32_t dosDateTime);
  bool GetFilePasswordHeader(std::string_view path, TPasswordHeader& header) const {
    return FDirs->GetPasswordHeader(path, header);
  }
  bool SetFilePasswordHeader(std::string_view path, const TPasswordHeader& header) {
    return FDirs->SetPasswordHeader(path, header);
  }

  // Stores the whole of source as the file at path, with the password and compression level of
  // a new file (level 0: the container's). The bytes go to a new entry, path + ".~part", which
  // takes the name in one directory write once complete; an old file's pages are freed only
  // after that. So an interruption leaves an old file whole and no partial file under the name,
  // and the next store of the same path removes a partial entry left behind. Raises ESFSError
  // when the target is a folder or open (LastError -1 or -16) and when the copy fails.
  void StoreFile(std::string_view path, platform::TStream& source, const std::string& password,
                 uint8_t level, const std::function<void(double percent)>& progress = {});
  // The same from a disk file, mapped before anything in the container is touched (so it must
  // keep its size until the store ends); a folder or a device is refused.
  void StoreDiskFile(std::string_view path, const std::filesystem::path& diskFile,
                     const std::string& password, uint8_t level,
                     const std::function<void(double percent)>& progress = {});

  // Files by handle. Negative results are error codes. FileOpen with mode $FFFF replaces the
  // file; one that is open elsewhere stays as it is and the open fails with -16.
  int32_t FileCreate(std::string_view path, const std::string& password,
                     const std::string& hintQuestion, const std::string& hintAnswer);
  int32_t FileOpen(std::string_view path, uint32_t mode, const std::string& password,
                   const std::string& hintQuestion, const std::string& hintAnswer);
  void FileClose(int32_t handle);
  int64_t FileRead(int32_t handle, void* buffer, int64_t count);
  int64_t FileWrite(int32_t handle, const void* buffer, int64_t count);
  // The new position; -1 for a position before the start (the position stays), -6 for an
  // unknown handle.
  int64_t FileSeek(int32_t handle, int origin, int64_t offset);
  int64_t FileSetSize(int32_t handle, int64_t size);
  // The size of the open file, -6 for an unknown handle.
  int64_t FileGetSize(int32_t handle) const;

  // Bulk operations. The disk mask is a folder and a name mask ("photos/*.jpg"); the container
  // mask likewise with "\". Import skips links, devices, FIFOs and sockets; export writes only
  // inside its target folder and follows no links.
  int AddFiles(const std::filesystem::path& diskMask, std::string_view targetFolder,
               int32_t attributes, bool recurse, int overwriteMode, bool askPasswords);
  void ExportFiles(std::string_view mask, const std::filesystem::path& targetFolder,
                   int32_t attributes, bool recurse, int overwriteMode);
  int DeleteFiles(std::string_view mask, int32_t attributes, bool recurse);

  // Rebuilds the container into "<name>_new" from its directory and puts the copy in its place;
  // the log (Windows-1252, CR LF lines) names what was dropped. The original stays untouched
  // until the final renames. False at once on a read-only container; the short form keeps the
  // password.
  bool RepairFile(std::string& log, bool dropDamaged);
  bool RepairFile(std::string& log, bool dropDamaged, bool changePassword,
                  const std::string& newPassword, const std::string& newHintQuestion,
                  const std::string& newHintAnswer);

  // Events; each is optional.
  std::function<void(bool& cancel, double percent)> OnProgress;
  std::function<void(const std::string& fileName, double percent)> OnFileProgress;
  std::function<void(const std::string& target, const std::string& source, bool& overwrite)>
      OnConfirmOverwrite;
  std::function<void()> OnDiskFull;
  // Asked for a file's own password; without a handler the password is taken as cancelled (the
  // window layer installs its prompt).
  std::function<void(const std::string& fileName, std::string& password, bool& cancel)> OnPassword;

  // The file a bulk operation is handling.
  const std::string& CurrentFileName() const { return FCurrentFileName; }

 private:
  struct TEntry;  // one listed entry of a bulk operation

  struct TRepairRun;  // the state of one RepairFile

  void Attach(std::unique_ptr<TPageFileManager> pageFile);
  TUserFileHandle* Handle(int32_t handle);
  const TUserFileHandle* Handle(int32_t handle) const;
  std::string PageKey(const TDirItem& item, const TUserFileHandle& handle) const;
  uint8_t PageCipher(const TDirItem& item) const;
  bool ReadDataPage(int32_t pageNo, const std::string& key);
  TPageRecord DataPageHeader(const TDirItem& item) const;
  // How many of pages[from..] carry consecutive numbers, at most `most` and one run's worth.
  static size_t RunLength(const std::vector<int32_t>& pages, size_t from, size_t most);
  bool WriteDataPage(int32_t pageNo, const TDirItem& item, const std::string& key);
  bool ZeroTail(const TDirItem& item, const std::string& key);
  void SetError(int code);
  // StoreFile's steps, with fill writing the new file's bytes.
  void StoreThrough(std::string_view path, const std::string& password, uint8_t level,
                    const std::function<void(double percent)>& progress,
                    const std::function<void(TSFSFileStream&)>& fill);
  // The complete partial entry takes the name of the file at targetNo (-1: a new file at target).
  void SwitchToPartial(const std::string& partial, const std::string& target, int32_t targetNo);
  bool AskPassword(const std::string& fileName, std::string& password);
  bool Confirm(const std::string& target, const std::string& source, int overwriteMode);
  void Progress(double percent);
  bool StepProgress(size_t handled, size_t total);
  bool CopyContents(int32_t from, int32_t to, const std::string& name);
  void ListDisk(const std::filesystem::path& folder, const std::string& relative,
                const std::string& mask, int32_t attributes, bool recurse,
                std::vector<TEntry>& entries) const;
  void ListContainer(const std::string& folder, const std::string& relative,
                     const std::string& mask, int32_t attributes, bool recurse,
                     std::vector<TEntry>& entries);
  void ImportEntry(const TEntry& entry, int overwriteMode, bool askPasswords);
  void ExportEntry(const TEntry& entry, const std::string& folder,
                   const std::filesystem::path& target, int overwriteMode);
  std::unique_ptr<TSingleFileSystem> CreateRepairCopy(const TRepairRun& run);
  // Makes folder itemNo (none for the root) in the copy; false, logged, when it cannot.
  bool RepairFolder(TRepairRun& run, int32_t itemNo);
  void RepairItem(TRepairRun& run, int32_t itemNo);
  bool CopyRepairPages(TRepairRun& run, const TDirItem& item, int32_t newItemNo);
  void StartCopyWriteback(TRepairRun& run, int64_t copied);
  // Copies up to count whole pages from consecutive old to consecutive new page numbers; how
  // many, from the first, were read and checked.
  size_t CopyRepairRun(TRepairRun& run, int32_t from, int32_t to, size_t count);
  bool ReadRepairPage(TRepairRun& run, const TDirItem& item, int32_t pageNo);
  void WriteRepairPage(TRepairRun& run, const TDirItem& item, int32_t pageNo);
  [[noreturn]] void RaiseNotEnoughSpace();
  bool SwapInRepairCopy(std::unique_ptr<TSingleFileSystem> copy, const std::string& password);

  std::unique_ptr<TPageFileManager> FPageFile;
  std::unique_ptr<TFreeSpaceManager> FFreeSpace;
  std::unique_ptr<TDIRManager> FDirs;
  std::unique_ptr<TUserFilePageMapManager> FMaps;
  std::map<int32_t, TUserFileHandle> FHandles;
  int32_t FNextHandle = 0;
  bool FCancel = false;
  std::string FPassword;
  std::filesystem::path FFileName;
  uint32_t FMode;
  bool FRelativeOffsets = true;
  std::string FCurrentFileName;
  int FLastError = 0;
  TPageRecord FPage;
  std::vector<uint8_t> FRunData;    // page data of a run of pages being read
  std::vector<uint8_t> FDiskBytes;  // a small disk file being stored
};

}  // namespace packages
