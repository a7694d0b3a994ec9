/*
 * Serves files and folders inside a container: a path leads to a numbered directory item, the item
 * leads through its page map to data pages, and the pages lie in the page file. An open file is an
 * entry in FHandles with item number, position, mode and key text, while its size is read from the
 * item when needed. FPage and FRunData are work buffers shared by the handles. Failures set
 * FLastError or throw ESFSError. Deleting and replacing a file write the changed items before
 * pages are freed, to keep a page from belonging to two files.
 */
#include "packages/container/single_file_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_file_stream.h"
#include "packages/container/sfs_time.h"
#include "platform/mapped_file.h"

namespace packages {
namespace {

constexpr int32_t kDefaultPageSize = 4096;
constexpr int32_t kDefaultExtentSize = 8;
constexpr uint32_t kModeReadShared = 0x20;
constexpr uint32_t kModeWriteExclusive = 0x12;
constexpr int64_t kCopyStep = 102400;
constexpr char kPartialSuffix[] = ".~part";
// Whole pages per read or write call: 2 MiB. Pages lie 280 bytes off the file's blocks, so the
// kernel's page cache starts each write with small folios and doubles them as their alignment
// grows; long writes end with large ones, and fewer folios cost less to make and to sync.
constexpr size_t kRunPages = 512;
// Disk files from this size on are mapped; smaller ones cost less to copy than to map and unmap.
constexpr uintmax_t kMapFrom = 1 << 20;

// The whole file, which held about `expected` bytes when it was looked at, into bytes (whose
// storage is kept from one file to the next).
void ReadDiskFile(const std::filesystem::path& file, uintmax_t expected,
                  std::vector<uint8_t>& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw ESFSError("TSingleFileSystem.StoreDiskFile - \"" + file.string() +
                    "\" cannot be read: " + std::strerror(errno));
  // One byte more than expected tells a file that grew meanwhile.
  bytes.resize(static_cast<size_t>(expected) + 1);
  size_t done = 0;
  for (;;) {
    // A full buffer says nothing about the end of the file, so it doubles and read is asked again;
    // only a result of 0 ends the loop normally. With 10 bytes expected the buffer has 11, and the
    // second read has room for 1 and returns 0.
    if (done == bytes.size()) bytes.resize(bytes.size() * 2);
    const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close, which may change errno.
      const int error = errno;
      ::close(fd);
      if (n < 0)
        throw ESFSError("TSingleFileSystem.StoreDiskFile - \"" + file.string() +
                        "\" cannot be read: " + std::strerror(error));
      break;
    }
    done += static_cast<size_t>(n);
  }
  bytes.resize(done);
}

}  // namespace

TSingleFileSystem::TSingleFileSystem(const std::filesystem::path& fileName, uint32_t mode,
                                     const std::string& password, const std::string& hintQuestion,
                                     const std::string& hintAnswer, uint8_t compressionLevel)
    : TSingleFileSystem(fileName, mode, false, password, hintQuestion, hintAnswer, compressionLevel,
                        kDefaultPageSize, kDefaultExtentSize, -1) {}

TSingleFileSystem::TSingleFileSystem(const std::filesystem::path& fileName, uint32_t mode,
                                     bool inMemory, const std::string& password,
                                     const std::string& hintQuestion, const std::string& hintAnswer,
                                     uint8_t compressionLevel, int32_t pageSize, int32_t extentSize,
                                     int64_t partSize, int32_t minPageSize)
    : FPassword(password), FFileName(fileName), FMode(mode) {
  std::error_code error;
  // Creating in memory over an existing file becomes opening it with mode 2, so the block for new
  // containers below is skipped and compressionLevel is not applied. An error in exists counts as
  // no file.
  if (inMemory && mode == kModeCreate && std::filesystem::exists(fileName, error)) FMode = 2;
  auto pageFile =
      std::make_unique<TPageFileManager>(fileName, FMode, password, hintQuestion, hintAnswer,
                                         inMemory, pageSize, extentSize, partSize, minPageSize);
  if (FMode == kModeCreate) {
    // Saved at once, so the level is stored even while the container has no files.
    pageFile->SetCompressionLevel(compressionLevel);
    pageFile->SaveHeader();
  }
  Attach(std::move(pageFile));
}

void TSingleFileSystem::Attach(std::unique_ptr<TPageFileManager> pageFile) {
  // FDirs and FMaps are built on the page file and on FFreeSpace, so the old managers go first,
  // users before what they use, and the new ones are made in the opposite order. Replacing
  // FPageFile earlier would destroy it under managers that still exist.
  FMaps.reset();
  FDirs.reset();
  FFreeSpace.reset();
  FPageFile = std::move(pageFile);
  FRelativeOffsets = FPageFile->Version() > 2.601f;
  FFreeSpace = std::make_unique<TFreeSpaceManager>(*FPageFile);
  FDirs = std::make_unique<TDIRManager>(*FPageFile, *FFreeSpace);
  FMaps = std::make_unique<TUserFilePageMapManager>(*FPageFile, *FFreeSpace);
  // The page record comes from this page file, so another page file needs a new one.
  FPage = FPageFile->InitPageRecord();
}

void TSingleFileSystem::BeginUpdate() {
  FPageFile->File().BeginJournal();
  // A container in memory gets no journal, and then its free pages are not noted.
  if (FPageFile->File().Journaled()) FFreeSpace->RememberFreePages();
}

TSingleFileSystem::~TSingleFileSystem() {
  if (!FPageFile) return;  // handed over to another container object
  // Handles the caller left open still count as open in FDirs and are given back here.
  for (const auto& [number, handle] : FHandles) FDirs->CloseItem(handle.ItemNo);
  FHandles.clear();
  // An exception that left a destructor would end the program.
  try {
    FPageFile->Flush();
  } catch (const std::exception&) {
    // Every page was written by its operation; a failed flush loses nothing more here.
  }
}

bool TSingleFileSystem::CheckPassword(const std::filesystem::path& fileName,
                                      const std::string& password) {
  try {
    // Opening the container is the check, and the object is dropped at once. Only a wrong password
    // becomes false; other exceptions go on to the caller.
    const TPageFileManager pages(fileName, 0, password, "", "", false, kDefaultPageSize,
                                 kDefaultExtentSize, -1);
  } catch (const ESFSInvalidPassword&) {
    return false;
  }
  return true;
}

void TSingleFileSystem::SetCompressionLevel(uint8_t level) {
  FPageFile->SetCompressionLevel(level);
  FPageFile->SaveHeader();
}

void TSingleFileSystem::SetError(int code) {
  FLastError = code;
  // The handler runs inside the failing operation, before that operation returns to its caller.
  if (code == sfsDiskFull && OnDiskFull) OnDiskFull();
}

// Folders.

bool TSingleFileSystem::ChDir(std::string_view path) { return FDirs->ChDir(path); }

bool TSingleFileSystem::MkDir(std::string_view path) {
  const bool done = FDirs->MkDir(path);
  SetError(done ? sfsOk : FDirs->LastError());
  return done;
}

bool TSingleFileSystem::ForceDirectories(std::string_view path) {
  const bool done = FDirs->ForceDirectories(path);
  SetError(done ? sfsOk : FDirs->LastError());
  return done;
}

bool TSingleFileSystem::RemoveDir(std::string_view path) { return FDirs->RemoveDir(path); }

bool TSingleFileSystem::IsDirectoryEmpty(std::string_view path) {
  // A missing folder counts as empty, so true does not prove that the folder exists.
  if (!DirectoryExists(path)) return true;
  const std::string folder(path);
  const bool endsInSeparator = folder.back() == '\\' || folder.back() == '/';
  TSFSSearchRec rec;
  // FindFirst gives 0 for a match, so another result means empty. The folder "a\b" is searched as
  // "a\b\*.*" and "a\" as "a\*.*".
  const bool empty = FindFirst(folder + (endsInSeparator ? "*.*" : "\\*.*"), faAnyFile, rec) != 0;
  FindClose(rec);
  return empty;
}

int TSingleFileSystem::DeleteDirectory(std::string_view path) {
  if (path.empty() || !DirectoryExists(path)) return 0;
  if (IsDirectoryEmpty(path)) {
    RemoveDir(path);
    return 0;
  }
  std::string folder(path);
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  // The folder itself is not added to the count, so removing an empty folder gives 0, the same as
  // a missing path.
  const int deleted = DeleteFiles(folder + "*.*", faAnyFile, true);
  RemoveDir(path);
  return deleted;
}

// Files by path.

bool TSingleFileSystem::DeleteFile(std::string_view path) {
  FLastError = sfsOk;
  const int32_t itemNo = FDirs->ResolvePath(path);
  if (itemNo < 0) {
    SetError(sfsNotFound);
    return false;
  }
  TDirItem item = FDirs->ReadItem(itemNo);
  // A folder goes only when empty, so no child is left under a number that may be reused.
  if (item.IsFolder()) return RemoveDir(path);
  // An open handle could otherwise go on using pages that have since been given to another file.
  if (FDirs->GetOpenCount(itemNo) > 0) {
    SetError(sfsCannotDelete);
    return false;
  }
  // Listed while the item still has its first map page; once that is -1, the item no longer leads
  // to these pages.
  const std::vector<int32_t> pages = FMaps->TakeAllPages(item);
  const uint64_t now = NowFileTime();
  item.SetDeleted(true);
  item.SetLastWriteTime(now);
  item.SetLastAccessTime(now);
  item.SetSize(0);
  item.SetFirstMapPageNo(-1);
  // The item lets go of its pages before they are freed: a failure between leaks, never shares.
  FDirs->WriteItem(itemNo, item);
  if (!pages.empty()) FFreeSpace->FreePages(pages);
  return true;
}

bool TSingleFileSystem::RenameFile(std::string_view oldPath, std::string_view newPath) {
  FLastError = sfsOk;
  if (FDirs->RenameItem(oldPath, newPath)) return true;
  // RenameItem only tells that it failed, so the reason is worked out afterwards: first a missing
  // source, then an open one, and what remains is put down to the path.
  const int32_t itemNo = FDirs->ResolvePath(oldPath);
  SetError(itemNo < 0                        ? sfsNotFound
           : FDirs->GetOpenCount(itemNo) > 0 ? sfsCannotDelete
                                             : sfsInvalidPath);
  return false;
}

bool TSingleFileSystem::CopyFile(std::string_view source, std::string_view target,
                                 const std::string& password) {
  FLastError = sfsOk;
  const int32_t sourceNo = FDirs->ResolvePath(source);
  if (sourceNo < 0 || FDirs->ReadItem(sourceNo).IsFolder()) {
    SetError(sourceNo < 0 ? sfsNotFound : sfsCannotOpen);
    return false;
  }
  // Replacing the target first would delete the very file to be copied.
  if (FDirs->ResolvePath(target) == sourceNo) return false;
  const TDirItem sourceItem = FDirs->ReadItem(sourceNo);
  const int32_t targetNo = FileCreate(target, password, "", "");
  if (targetNo < 0) return false;
  // The copy takes over the protection of the source in place of what FileCreate made from the
  // password. It has to be stored before the file is opened below, since FileOpen fetches the key
  // text that the handle then uses for its pages.
  TDirItem targetItem = FDirs->ReadItem(targetNo);
  targetItem.SetOwnPassword(sourceItem.HasOwnPassword());
  targetItem.SetPasswordHeader(sourceItem.PasswordHeader());
  targetItem.SetAttributes(sourceItem.Attributes());
  FDirs->WriteItem(targetNo, targetItem);

  const int32_t from = FileOpen(source, kModeReadShared, password, "", "");
  const int32_t to = from < 0 ? -1 : FileOpen(target, kModeWriteExclusive, password, "", "");
  bool copied = from >= 0 && to >= 0 && CopyContents(from, to, std::string(source));
  // Both handles must be closed before DeleteFile, which refuses an open file. FileClose ignores a
  // number it does not know, so a failed open needs no test here.
  FileClose(from);
  FileClose(to);
  // DeleteFile clears FLastError, so the cause of the failed copy is carried past it.
  const int error = FLastError;
  if (!copied) DeleteFile(target);  // no half copy stays behind
  FLastError = error;
  return copied;
}

bool TSingleFileSystem::CopyContents(int32_t from, int32_t to, const std::string& name) {
  const int64_t total = FileGetSize(from);
  std::vector<uint8_t> buffer(static_cast<size_t>(kCopyStep));
  if (OnFileProgress) OnFileProgress(name, 0);
  int64_t done = 0;
  while (done < total) {
    // 250000 bytes go in steps of 102400, 102400 and 45200, with progress 40.96, 81.92 and 100. An
    // empty file skips the loop, and with it the division by total, and still reports 0 and 100.
    const int64_t step = std::min(kCopyStep, total - done);
    if (FileRead(from, buffer.data(), step) != step || FileWrite(to, buffer.data(), step) != step)
      return false;
    done += step;
    if (OnFileProgress) OnFileProgress(name, static_cast<double>(done) * 100 / total);
  }
  if (OnFileProgress) OnFileProgress(name, 100);
  return true;
}

bool TSingleFileSystem::MoveFile(std::string_view source, std::string_view target,
                                 const std::string& password) {
  // The source is deleted only after a complete copy; if that deletion fails, both files remain
  // and the result is false.
  return CopyFile(source, target, password) && DeleteFile(source);
}

void TSingleFileSystem::StoreFile(std::string_view path, platform::TStream& source,
                                  const std::string& password, uint8_t level,
                                  const std::function<void(double percent)>& progress) {
  StoreThrough(path, password, level, progress,
               [&](TSFSFileStream& stream) { stream.LoadFromStream(source); });
}

// The new content goes to a second entry, "a.txt.~part" for "a.txt", and gets the name only when
// it is complete. When fill throws, the switch is not reached and the target still has its old
// content; the next store to that path deletes the partial entry.
void TSingleFileSystem::StoreThrough(std::string_view path, const std::string& password,
                                     uint8_t level,
                                     const std::function<void(double percent)>& progress,
                                     const std::function<void(TSFSFileStream&)>& fill) {
  FLastError = sfsOk;
  const std::string target(path);
  const std::string partial = target + kPartialSuffix;
  const int32_t targetNo = FDirs->ResolvePath(target);
  // Checked before anything is written, so a target that is a folder or is open is refused without
  // storing the content first.
  if (targetNo >= 0 &&
      (FDirs->ReadItem(targetNo).IsFolder() || FDirs->GetOpenCount(targetNo) > 0)) {
    SetError(FDirs->ReadItem(targetNo).IsFolder() ? sfsCannotOpen : sfsCannotDelete);
    throw ESFSError("TSingleFileSystem.StoreFile - \"" + target + "\" cannot be replaced (error " +
                    std::to_string(FLastError) + ").");
  }
  // Left behind by an interrupted store: it owns its pages alone, so it goes whole.
  if (FileExists(partial) && !DeleteFile(partial))
    throw ESFSError("TSingleFileSystem.StoreFile - \"" + partial + "\" cannot be deleted.");
  {
    // The inner scope ends the stream before the switch, since the partial entry must be complete
    // and closed when its pages change owner.
    TSFSFileStream stream(this, partial, kModeCreate, password, "", "", level);
    if (progress) stream.SetOnProgress(progress);
    fill(stream);
  }
  SwitchToPartial(partial, target, targetNo);
}

void TSingleFileSystem::SwitchToPartial(const std::string& partial, const std::string& target,
                                        int32_t targetNo) {
  // With no old file a rename is enough, and no pages have to be freed.
  if (targetNo < 0) {
    if (!RenameFile(partial, target))
      throw ESFSError("TSingleFileSystem.StoreFile - \"" + partial + "\" cannot take the name \"" +
                      target + "\".");
    return;
  }
  const int32_t partialNo = FDirs->ResolvePath(partial);
  const TDirItem written = FDirs->ReadItem(partialNo);
  const TDirItem old = FDirs->ReadItem(targetNo);
  // The target keeps its item number, name and folder; the rest, such as size, page map and
  // password, comes from the partial entry.
  TDirItem replaced = written;
  replaced.SetName(old.Name());
  replaced.SetParentID(old.ParentID());
  TDirItem detached = written;
  detached.SetDeleted(true);
  detached.SetSize(0);
  detached.SetFirstMapPageNo(-1);
  // The partial entry lets go of the pages before the name takes them: a failure between leaks
  // them, never shares them; the name switches in one item write.
  FDirs->WriteItem(partialNo, detached);
  FDirs->WriteItem(targetNo, replaced);
  // The copy in old was read before the switch, so it still leads to the pages of the replaced
  // file. A failure before they are freed leaks them, but the name already has its new content.
  const std::vector<int32_t> pages = FMaps->TakeAllPages(old);
  if (!pages.empty()) FFreeSpace->FreePages(pages);
}

void TSingleFileSystem::StoreDiskFile(std::string_view path, const std::filesystem::path& diskFile,
                                      const std::string& password, uint8_t level,
                                      const std::function<void(double percent)>& progress) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(diskFile, error);
  if (error)
    throw ESFSError("TSingleFileSystem.StoreDiskFile - \"" + diskFile.string() +
                    "\" is not a file.");
  const auto store = [&](const uint8_t* data, size_t count) {
    StoreThrough(path, password, level, progress,
                 [&](TSFSFileStream& stream) { stream.LoadFromMemory(data, count); });
  };
  // A file of 1048575 bytes is read and one of 1048576 is mapped. An empty file is read too, which
  // matters because a mapping cannot have length 0.
  if (size < kMapFrom) {
    ReadDiskFile(diskFile, size, FDiskBytes);
    store(FDiskBytes.data(), FDiskBytes.size());
    return;
  }
  // Mapped rather than read: the bytes go from the system's cache to the container's pages
  // without a copy through a buffer of ours.
  const platform::TMappedFile file(diskFile);
  store(file.Data(), file.Size());
}

int32_t TSingleFileSystem::FileGetAttr(std::string_view path) const {
  const int32_t itemNo = FDirs->ResolvePath(path);
  // A missing path gives 0 as well, so 0 cannot be told from an item without attributes.
  return itemNo < 0 ? 0 : FDirs->ReadItem(itemNo).Attributes();
}

int TSingleFileSystem::FileSetAttr(std::string_view path, int32_t attributes) {
  const int32_t itemNo = FDirs->ResolvePath(path);
  if (itemNo < 0) return -1;
  TDirItem item = FDirs->ReadItem(itemNo);
  // The directory bit follows what the item is, never the caller.
  item.SetAttributes((attributes & ~faDirectory) | (item.IsFolder() ? faDirectory : 0));
  FDirs->WriteItem(itemNo, item);
  return 0;
}

int32_t TSingleFileSystem::FileAge(std::string_view path) const {
  const int32_t itemNo = FDirs->ResolvePath(path);
  // The result -1 stands for a missing path as well as for a year that a DOS date cannot hold.
  return itemNo < 0 ? -1 : FileTimeToLocalDosDateTime(FDirs->ReadItem(itemNo).LastWriteTime());
}

int TSingleFileSystem::FileSetDate(int32_t handle, int32_t dosDateTime) {
  const TUserFileHandle* open = Handle(handle);
  const std::optional<uint64_t> fileTime = LocalDosDateTimeToFileTime(dosDateTime);
  // Tested before the item is touched, so an unknown handle or an invalid date changes nothing.
  if (!open || !fileTime) return -1;
  TDirItem item = FDirs->ReadItem(open->ItemNo);
  item.SetLastWriteTime(*fileTime);
  FDirs->WriteItem(open->ItemNo, item);
  return 0;
}

// Files by handle.

TUserFileHandle* TSingleFileSystem::Handle(int32_t handle) {
  // The pointer leads into FHandles and must not be used after FileClose of that handle.
  const auto found = FHandles.find(handle);
  return found == FHandles.end() ? nullptr : &found->second;
}

const TUserFileHandle* TSingleFileSystem::Handle(int32_t handle) const {
  const auto found = FHandles.find(handle);
  return found == FHandles.end() ? nullptr : &found->second;
}

// Returns the number of the new item, not a handle; callers take a negative result as failure. An
// existing file is deleted first, and one that is open makes the call fail with sfsCannotDelete.
int32_t TSingleFileSystem::FileCreate(std::string_view path, const std::string& password,
                                      const std::string& hintQuestion,
                                      const std::string& hintAnswer) {
  FLastError = sfsOk;
  const int32_t existing = FDirs->ResolvePath(path);
  if (existing >= 0) {
    if (FDirs->ReadItem(existing).IsFolder()) {
      SetError(sfsCannotOpen);
      return sfsCannotOpen;
    }
    if (!DeleteFile(path)) return FLastError;
  }
  const int32_t itemNo = FDirs->CreateFileItem(path, password, hintQuestion, hintAnswer);
  if (itemNo < 0) {
    // Only a full disk keeps its own code; other causes are reported as sfsCannotOpen.
    SetError(FDirs->LastError() == sfsDiskFull ? sfsDiskFull : sfsCannotOpen);
    return FLastError;
  }
  return itemNo;
}

bool TSingleFileSystem::AskPassword(const std::string& fileName, std::string& password) {
  // Without a handler there is nobody to ask, which counts as cancelled. A handler writes its
  // answer into password, and the caller tries it next.
  if (!OnPassword) return false;
  bool cancel = false;
  OnPassword(fileName, password, cancel);
  return !cancel;
}

// Creating makes the item through FileCreate first and then opens it by path like an existing
// file. The handle holds its own position, while the size stays in the item.
int32_t TSingleFileSystem::FileOpen(std::string_view path, uint32_t mode,
                                    const std::string& password, const std::string& hintQuestion,
                                    const std::string& hintAnswer) {
  FLastError = sfsOk;
  std::string filePassword = password;
  if (mode == kModeCreate) {
    // A file held open elsewhere is not opened in its place: the caller meant new content.
    if (const int32_t created = FileCreate(path, password, hintQuestion, hintAnswer); created < 0)
      return created;
  } else if (const int32_t itemNo = FDirs->ResolvePath(path); itemNo >= 0) {
    // Asks again after a wrong answer until the password fits or the handler cancels. A path that
    // is not found skips this loop and is left to OpenItem.
    while (!FDirs->CheckFilePassword(path, filePassword)) {
      if (!AskPassword(std::string(path), filePassword)) {
        SetError(sfsCannotOpen);
        return sfsCannotOpen;
      }
    }
  }
  std::string keyText;
  const int32_t itemNo = FDirs->OpenItem(path, filePassword, keyText);
  if (itemNo < 0) {
    SetError(sfsCannotOpen);
    return sfsCannotOpen;
  }
  // Numbers count upwards, so the number of a closed handle does not come to mean the next file
  // opened.
  const int32_t handle = FNextHandle++;
  FHandles[handle] = TUserFileHandle{itemNo, 0, mode, std::move(keyText)};
  return handle;
}

void TSingleFileSystem::FileClose(int32_t handle) {
  const auto found = FHandles.find(handle);
  if (found == FHandles.end()) return;
  FDirs->CloseItem(found->second.ItemNo);
  FHandles.erase(found);
}

// Only a file with its own password passes the key text of its handle to the page calls. In a
// container with a password, other files pass an empty text although PageCipher still chooses
// pcRijndael.
std::string TSingleFileSystem::PageKey(const TDirItem& item, const TUserFileHandle& handle) const {
  return item.HasOwnPassword() ? handle.FileKeyText : std::string();
}

// One password is enough to have the pages enciphered, be it the file's or the container's.
uint8_t TSingleFileSystem::PageCipher(const TDirItem& item) const {
  return item.HasOwnPassword() || IsPasswordProtected() ? pcRijndael : pcNone;
}

bool TSingleFileSystem::ReadDataPage(int32_t pageNo, const std::string& key) {
  // The page lands in FPage and replaces what was there, so its data must be used before another
  // page goes through FPage.
  if (FPageFile->ReadPage(FPage, pageNo, false, key, -1)) return true;
  SetError(FPageFile->LastError());
  return false;
}

// Single pages and runs both take their header from here, so a page looks the same whichever way
// it was written.
TPageRecord TSingleFileSystem::DataPageHeader(const TDirItem& item) const {
  TPageRecord header;
  header.NextPage = -1;
  header.PageType = ptFileData;
  header.Cipher = PageCipher(item);
  header.CheckKind = ckXor;
  return header;
}

// Counts how many pages from index from on have consecutive numbers: for 7, 8, 9, 12 and a large
// enough limit, 3 from index 0 and 1 from index 3. The result is at least 1, so from must be a
// valid index and the loops that add it move on.
size_t TSingleFileSystem::RunLength(const std::vector<int32_t>& pages, size_t from, size_t most) {
  size_t run = 1;
  while (run < std::min(most, kRunPages) && from + run < pages.size() &&
         pages[from + run] == pages[from + run - 1] + 1)
    ++run;
  return run;
}

bool TSingleFileSystem::WriteDataPage(int32_t pageNo, const TDirItem& item,
                                      const std::string& key) {
  const TPageRecord header = DataPageHeader(item);
  // Sets only the header fields; the caller has already put the data into FPage.Data.
  FPage.NextPage = header.NextPage;
  FPage.PageType = header.PageType;
  FPage.Cipher = header.Cipher;
  FPage.CheckKind = header.CheckKind;
  if (FPageFile->WritePage(FPage, pageNo, key, -1)) return true;
  SetError(FPageFile->LastError());
  return false;
}

int64_t TSingleFileSystem::FileRead(int32_t handle, void* buffer, int64_t count) {
  FLastError = sfsOk;
  TUserFileHandle* open = Handle(handle);
  if (!open) {
    SetError(sfsUnknownHandle);
    return 0;
  }
  TDirItem item = FDirs->ReadItem(open->ItemNo);
  // Cut at the end of the file: with size 5000 and position 4500, a request for 1000 gets 500. A
  // position at or past the end reads 0 bytes without an error.
  const int64_t wanted = std::min(count, item.Size() - open->Position);
  if (wanted <= 0) return 0;
  std::vector<int32_t> pages;
  FMaps->GetPagesForRange(item, false, pages, wanted, open->Position);
  if (pages.empty()) throw ESFSError("TSingleFileSystem.FileRead - no pages were found by UFM.");
  const std::string key = PageKey(item, *open);
  const int64_t dataSize = FPageFile->PageDataSize();
  auto* out = static_cast<uint8_t*>(buffer);
  // Only the first page starts in its middle. With 4000 data bytes per page, 9000 bytes from
  // position 5000 start at offset 1000 and come in chunks of 3000, 4000 and 2000.
  int64_t offset = open->Position % dataSize;
  int64_t delivered = 0;
  for (size_t i = 0; i < pages.size();) {
    const size_t run = RunLength(pages, i, pages.size() - i);
    // Runs are read as whole pages, which may be more than the caller's buffer can take, so they
    // go to FRunData and only the wanted bytes are copied on.
    uint8_t* runData = RunBuffer(FRunData, run * static_cast<size_t>(dataSize));
    const auto good = static_cast<size_t>(
        FPageFile->ReadPageRun(pages[i], static_cast<int32_t>(run), key, runData));
    for (size_t k = 0; k < good; ++k) {
      const int64_t chunk = std::min(dataSize - offset, wanted - delivered);
      std::memcpy(out + delivered, runData + k * static_cast<size_t>(dataSize) + offset,
                  static_cast<size_t>(chunk));
      delivered += chunk;
      offset = 0;
    }
    // The pages before the bad one are still delivered and move the position. The short count
    // looks like the end of the file, so callers have to look at the last error to tell the two
    // apart.
    if (good < run) {
      SetError(FPageFile->LastError());
      break;
    }
    i += run;
  }
  open->Position += delivered;
  return delivered;
}

int64_t TSingleFileSystem::FileWrite(int32_t handle, const void* buffer, int64_t count) {
  FLastError = sfsOk;
  TUserFileHandle* open = Handle(handle);
  if (!open || count <= 0) return 0;
  TDirItem item = FDirs->ReadItem(open->ItemNo);
  const int64_t position = open->Position;
  const int64_t oldSize = item.Size();
  int64_t end = 0;
  // FileSeek accepts positions far past the end, so the sum can exceed 64 bits; it is refused here
  // before anything is changed.
  if (__builtin_add_overflow(position, count, &end)) {
    SetError(sfsDiskFull);
    return 0;
  }
  const int64_t dataSize = FPageFile->PageDataSize();
  // Page indexes from oldPages on are new in this call: their stored content means nothing yet and
  // must not be read.
  const int64_t oldPages = FMaps->PageCountForSize(oldSize);
  const int64_t firstPage = position / dataSize;
  std::vector<int32_t> pages;
  if (end > oldSize) {
    // New pages that the write covers need no zeros first; only the gap before it does.
    if (!FMaps->SetFileSize(item, false, end)) {
      SetError(FMaps->LastError());
      return 0;
    }
    item.SetSize(end);
    // With 4000 data bytes per page, an old size of 5000 uses pages 0 and 1. A write at 17000
    // starts in page 4, so pages 2 and 3 are zeroed here; the first 1000 bytes of page 4 become
    // zero in the loop below.
    if (firstPage > oldPages) {
      FMaps->GetPagesForRange(item, false, pages, (firstPage - oldPages) * dataSize,
                              oldPages * dataSize);
      FMaps->ZeroFill(pages, 0);
    }
  }
  FMaps->GetPagesForRange(item, false, pages, count, position);
  const std::string key = PageKey(item, *open);
  const auto* in = static_cast<const uint8_t*>(buffer);
  int64_t offset = position % dataSize;
  int64_t written = 0;
  int64_t pageIndex = firstPage;
  for (size_t i = 0; i < pages.size();) {
    // A chunk ends at the page end or at the end of the data. It equals dataSize only when offset
    // is 0, so the branch for whole pages can leave offset alone.
    const int64_t chunk = std::min(dataSize - offset, count - written);
    if (chunk == dataSize) {
      // Whole pages go out without reading, consecutive ones in one call.
      const size_t run = RunLength(pages, i, static_cast<size_t>((count - written) / dataSize));
      if (!FPageFile->WritePageRun(DataPageHeader(item), pages[i], static_cast<int32_t>(run),
                                   in + written, key)) {
        SetError(FPageFile->LastError());
        break;
      }
      written += static_cast<int64_t>(run) * dataSize;
      pageIndex += static_cast<int64_t>(run);
      i += run;
      continue;
    }
    // A partly written page needs its other bytes: zeros when the page is new, the stored ones
    // when it held data before. Without this, leftovers of the previous use of FPage would be
    // written into the file.
    if (pageIndex >= oldPages)
      std::fill(FPage.Data.begin(), FPage.Data.end(), 0);
    else if (!ReadDataPage(pages[i], key))
      break;
    std::memcpy(FPage.Data.data() + offset, in + written, static_cast<size_t>(chunk));
    if (!WriteDataPage(pages[i], item, key)) break;
    written += chunk;
    offset = 0;
    ++pageIndex;
    ++i;
  }
  open->Position = position + written;
  // Example with 4000 data bytes per page: a file of 5000 bytes gets 16000 bytes at position 4000
  // and was grown to 20000. If the third page fails, 8000 bytes are written, the position is
  // 12000, and the file is cut to 12000. It is not cut below its old size.
  if (written < count && item.Size() > std::max(oldSize, open->Position)) {
    // A page failed: the file ends where its written bytes end, with no unwritten pages in it.
    const int error = FLastError;
    const int64_t size = std::max(oldSize, open->Position);
    FMaps->SetFileSize(item, false, size);
    item.SetSize(size);
    FLastError = error;
  }
  item.SetLastWriteTime(NowFileTime());
  // Written after a short write too, since the item must record the size and page map that
  // SetFileSize worked out on this copy.
  FDirs->WriteItem(open->ItemNo, item);
  return written;
}

int64_t TSingleFileSystem::FileSeek(int32_t handle, int origin, int64_t offset) {
  TUserFileHandle* open = Handle(handle);
  if (!open) {
    SetError(sfsUnknownHandle);
    return sfsUnknownHandle;
  }
  int64_t base = 0;
  if (origin == 1) base = open->Position;
  if (origin == 2) base = FDirs->ReadItem(open->ItemNo).Size();
  int64_t position = 0;
  // A position past the end is allowed; the file grows only when something is written there. An
  // unknown origin, an overflow or a negative result gives -1 and leaves the old position.
  if (origin < 0 || origin > 2 || __builtin_add_overflow(base, offset, &position) || position < 0)
    return -1;
  open->Position = position;
  return position;
}

bool TSingleFileSystem::ZeroTail(const TDirItem& item, const std::string& key) {
  const int64_t dataSize = FPageFile->PageDataSize();
  // With 4000 data bytes per page, size 5000 gives 1000: bytes 1000 to 3999 of the last page are
  // cleared. 0 means that the file is empty or ends exactly at a page end, so there is no tail.
  const int64_t used = item.Size() % dataSize;
  if (used == 0 || item.FirstMapPageNo() == -1) return true;
  TDirItem file = item;
  std::vector<int32_t> pages;
  // Asking for the single byte before the end yields just the last page.
  FMaps->GetPagesForRange(file, false, pages, 1, item.Size() - 1);
  if (pages.empty() || !ReadDataPage(pages[0], key)) return false;
  std::fill(FPage.Data.begin() + used, FPage.Data.end(), 0);
  return WriteDataPage(pages[0], item, key);
}

int64_t TSingleFileSystem::FileSetSize(int32_t handle, int64_t size) {
  FLastError = sfsOk;
  TUserFileHandle* open = Handle(handle);
  if (!open) {
    SetError(sfsUnknownHandle);
    return sfsUnknownHandle;
  }
  if (size < 0) {
    SetError(sfsCannotOpen);
    return sfsCannotOpen;
  }
  TDirItem item = FDirs->ReadItem(open->ItemNo);
  const int64_t oldSize = item.Size();
  // The true asks for new pages filled with zeros; FileWrite passes false because it fills them
  // itself.
  if (!FMaps->SetFileSize(item, true, size)) {
    SetError(FMaps->LastError());
    return FLastError;
  }
  item.SetSize(size);
  item.SetLastWriteTime(NowFileTime());
  FDirs->WriteItem(open->ItemNo, item);
  // The position follows the new end, whether the file grew or was cut.
  open->Position = size;
  // Bytes past a cut end stay zero, so a later seek past the end reads a zero gap.
  if (size < oldSize && !ZeroTail(item, PageKey(item, *open))) return FLastError;
  return size;
}

int64_t TSingleFileSystem::FileGetSize(int32_t handle) const {
  const TUserFileHandle* open = Handle(handle);
  // Read from the item and not from the handle, so growth through another handle of the same file
  // is seen.
  return open ? FDirs->ReadItem(open->ItemNo).Size() : int64_t{sfsUnknownHandle};
}

}  // namespace packages
