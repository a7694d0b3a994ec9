// Container repair: a fresh copy built from the directory alone, swapped in by renames.
#include <algorithm>
#include <new>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_text.h"
#include "packages/container/single_file_system.h"

namespace packages {
namespace {

constexpr char kLineBreak[] = "\r\n";
// Backup names tried for the old container; past them the repair stops with it in place.
constexpr int kBackupAttempts = 1000;
constexpr int64_t kWritebackBytes = int64_t{64} << 20;

// A container path as the 8-bit log shows it: in double quotes, inner ones doubled.
std::string Quoted(const std::string& utf8Path) {
  std::string quoted = "\"";
  for (const char c : ToAnsi(utf8Path).value_or(utf8Path)) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + "\"";
}

std::filesystem::path WithSuffix(const std::filesystem::path& name, const std::string& suffix) {
  std::filesystem::path result = name;
  result += suffix;
  return result;
}

// A name that cannot be checked counts as taken.
bool NameTaken(const std::filesystem::path& name) {
  std::error_code error;
  return std::filesystem::exists(name, error) || error;
}

void Discard(std::unique_ptr<TSingleFileSystem>& copy, TPageFileManager& pages) {
  pages.DeleteFiles();
  copy.reset();
}

}  // namespace

struct TSingleFileSystem::TRepairRun {
  std::string& Log;
  bool DropDamaged;
  bool ChangePassword;
  const std::string& NewPassword;
  const std::string& NewHintQuestion;
  const std::string& NewHintAnswer;
  std::unique_ptr<TSingleFileSystem> Copy;
  bool FileDamaged = false;  // a page of the file in hand was kept as far as it read
  int64_t Unsent = 0;        // bytes copied since the copy's writeback was last started
};

bool TSingleFileSystem::RepairFile(std::string& log, bool dropDamaged) {
  return RepairFile(log, dropDamaged, false, "", "", "");
}

bool TSingleFileSystem::RepairFile(std::string& log, bool dropDamaged, bool changePassword,
                                   const std::string& newPassword,
                                   const std::string& newHintQuestion,
                                   const std::string& newHintAnswer) {
  const std::string folder = GetCurrentDir();
  log.clear();
  FCancel = false;
  FLastError = sfsOk;
  // Open handles would name items of the old directory after the swap.
  if (ReadOnly() || !FHandles.empty()) {
    SetError(ReadOnly() ? sfsCannotOpen : sfsCannotDelete);
    return false;
  }
  if (!FPageFile->InMemory()) {
    const int64_t freeBytes = FPageFile->GetFreeSpace();
    if (freeBytes > 0 && freeBytes < GetFileSystemSize()) {
      log = "Not enough space.";
      if (OnDiskFull) OnDiskFull();
      return false;
    }
  }
  TRepairRun run{log, dropDamaged, changePassword, newPassword, newHintQuestion, newHintAnswer, {}};
  try {
    run.Copy = CreateRepairCopy(run);
  } catch (const std::bad_alloc&) {
    SetError(sfsNoPageBuffer);
    return false;
  }
  TPageFileManager& copyPages = *run.Copy->FPageFile;
  const int32_t count = FDirs->ItemCount();
  try {
    copyPages.SaveHeader();
    for (int32_t i = 0; i < count; ++i) {
      Progress(static_cast<double>(i) * 100 / count);
      if (FCancel) {
        Discard(run.Copy, copyPages);
        log += std::string("RepairFile cancelled. Original file restored.") + kLineBreak;
        return false;
      }
      RepairItem(run, i);
    }
  } catch (const std::exception& error) {
    log +=
        std::string("Critical error occured. Original file restored.") + kLineBreak + error.what();
    Discard(run.Copy, copyPages);
    return false;
  }
  if (!SwapInRepairCopy(std::move(run.Copy), changePassword ? newPassword : FPassword))
    return false;
  Progress(100);
  ChDir(folder);
  return true;
}

std::unique_ptr<TSingleFileSystem> TSingleFileSystem::CreateRepairCopy(const TRepairRun& run) {
  const int32_t pageSize = FPageFile->PageSize();
  auto copy = std::make_unique<TSingleFileSystem>(
      WithSuffix(FFileName, "_new"), kModeCreate, FPageFile->InMemory(),
      run.ChangePassword ? run.NewPassword : FPassword,
      run.ChangePassword ? run.NewHintQuestion : "", run.ChangePassword ? run.NewHintAnswer : "",
      CompressionLevel(), pageSize, FPageFile->ExtentSize(), -1, std::min(kMinPageSize, pageSize));
  if (!run.ChangePassword) {
    // The old key, so that enciphered pages are copied as they are stored.
    TPageFileManager& pages = *copy->FPageFile;
    pages.SetPasswordHeader(FPageFile->PasswordHeader());
    pages.SetPasswordFlag(IsPasswordProtected());
    pages.SetKeyText(FPageFile->KeyText());
  }
  return copy;
}

bool TSingleFileSystem::RepairFolder(TRepairRun& run, int32_t itemNo) {
  if (!FDirs->Items().IsItem(itemNo)) return true;  // the root
  const std::string path = FDirs->GetFullPath(itemNo);
  try {
    run.Copy->ForceDirectories(path);
  } catch (const std::exception& error) {
    run.Log += "Directory #" + std::to_string(itemNo) + ": " + Quoted(path) +
               " deleted. Error: " + kLineBreak + error.what() + kLineBreak;
    return false;
  }
  if (run.Copy->DirectoryExists(path)) return true;
  run.Log += "Directory " + Quoted(path) + " deleted. " + kLineBreak;
  return false;
}

void TSingleFileSystem::RepairItem(TRepairRun& run, int32_t itemNo) {
  const TDirItem item = FDirs->ReadItem(itemNo);
  if (item.IsDeleted()) return;
  if (item.IsFolder()) {
    RepairFolder(run, itemNo);
    return;
  }
  if (!RepairFolder(run, item.ParentID())) return;
  // The old file is read through its item alone: opening it would stamp its access time.
  const std::string path = FDirs->GetFullPath(itemNo);
  const std::string dropped = "File " + Quoted(path) + " deleted. " + kLineBreak;
  TSingleFileSystem& copy = *run.Copy;
  const int32_t handle = copy.FileOpen(path, kModeCreate, "", "", "");
  if (handle < 0) {
    run.Log += dropped;
    return;
  }
  const int32_t newItemNo = copy.FHandles[handle].ItemNo;
  TDirItem created = copy.FDirs->ReadItem(newItemNo);
  created.SetPasswordHeader(item.PasswordHeader());
  created.SetOwnPassword(item.HasOwnPassword());
  created.SetAttributes(item.Attributes());
  created.SetCreationTime(item.CreationTime());
  created.SetLastWriteTime(item.LastWriteTime());
  created.SetLastAccessTime(item.LastAccessTime());
  copy.FDirs->WriteItem(newItemNo, created);
  run.FileDamaged = false;
  const bool copied = CopyRepairPages(run, item, newItemNo);
  copy.FileClose(handle);
  if (copied && run.FileDamaged) run.Log += "File " + Quoted(path) + " kept damaged. " + kLineBreak;
  if (copied) {
    StartCopyWriteback(run, item.Size());
    return;
  }
  copy.DeleteFile(path);
  run.Log += dropped;
}

// The copy goes to the device while the repair goes on, so that its one final flush waits for
// the last part only.
void TSingleFileSystem::StartCopyWriteback(TRepairRun& run, int64_t copied) {
  run.Unsent += copied;
  if (run.Unsent < kWritebackBytes) return;
  run.Copy->FPageFile->StartWriteback();
  run.Unsent = 0;
}

bool TSingleFileSystem::CopyRepairPages(TRepairRun& run, const TDirItem& item, int32_t newItemNo) {
  const int64_t size = item.Size();
  if (size <= 0) return true;
  const int64_t dataSize = FPageFile->PageDataSize();
  const auto steps = static_cast<size_t>((size + dataSize - 1) / dataSize);
  std::vector<int32_t> oldPages;
  try {
    TDirItem file = item;
    FMaps->GetPagesForRange(file, false, oldPages, size, 0);
    if (oldPages.size() != steps)
      throw ESFSError("TSingleFileSystem.RepairFile - the page map does not cover the file.");
  } catch (const std::exception&) {
    if (!run.DropDamaged) throw;
    FLastError = sfsRepairMapRead;
    return false;
  }
  // The copy gets all its pages at once; each step then writes one whole page.
  TSingleFileSystem& copy = *run.Copy;
  TDirItem target = copy.FDirs->ReadItem(newItemNo);
  std::vector<int32_t> newPages;
  if (!copy.FMaps->SetFileSize(target, false, size)) {
    RaiseNotEnoughSpace();
  }
  target.SetSize(size);
  copy.FDirs->WriteItem(newItemNo, target);
  copy.FMaps->GetPagesForRange(target, false, newPages, size, 0);
  // Pages whose stored bytes equal their deciphered ones, or that are to be deciphered anyway,
  // go in runs; the others (and a page that fails in a run) one at a time.
  const bool inRuns = !item.HasOwnPassword() && (run.ChangePassword || !IsPasswordProtected());
  for (size_t step = 0; step < steps;) {
    if (inRuns) {
      const size_t count = std::min(RunLength(oldPages, step, steps - step),
                                    RunLength(newPages, step, steps - step));
      const size_t good = CopyRepairRun(run, oldPages[step], newPages[step], count);
      step += good;
      if (good == count) continue;
    }
    if (!ReadRepairPage(run, item, oldPages[step])) return false;
    WriteRepairPage(run, item, newPages[step]);
    ++step;
  }
  return true;
}

size_t TSingleFileSystem::CopyRepairRun(TRepairRun& run, int32_t from, int32_t to, size_t count) {
  TPageRecord header;
  header.PageType = ptFileData;
  header.Cipher = run.ChangePassword && !run.NewPassword.empty() ? pcRijndael : pcNone;
  TPageFileManager& target = *run.Copy->FPageFile;
  const auto pages = static_cast<int32_t>(count);
  int32_t good = 0;
  try {
    if (run.ChangePassword) {
      good = FPageFile->ReadPageRun(
          from, pages, "",
          RunBuffer(FRunData, count * static_cast<size_t>(FPageFile->PageDataSize())));
    } else {
      // Plain pages keep their bytes: they go from the old file to the new one as stored.
      good = target.CopyPageRun(*FPageFile, from, to, pages, header);
    }
  } catch (const std::exception&) {
    if (!run.DropDamaged) throw;
    return 0;  // the page on its own gives the error
  }
  if (good < 0) RaiseNotEnoughSpace();
  if (good > 0 && run.ChangePassword && !target.WritePageRun(header, to, good, FRunData.data(), ""))
    RaiseNotEnoughSpace();
  return static_cast<size_t>(good);
}

bool TSingleFileSystem::ReadRepairPage(TRepairRun& run, const TDirItem& item, int32_t pageNo) {
  // Pages stay enciphered as stored unless the container key changes under them.
  const bool decipher = run.ChangePassword && !item.HasOwnPassword();
  TPageRecord& page = run.Copy->FPage;
  std::fill(page.Data.begin(), page.Data.end(), 0);
  bool read = false;
  try {
    read = FPageFile->ReadPage(page, pageNo, !decipher, "", -1);
  } catch (const std::exception&) {
    if (!run.DropDamaged) throw;
    FLastError = sfsRepairPageRead;
    return false;
  }
  if (read) return true;
  if (!run.DropDamaged) {
    run.FileDamaged = true;  // kept as far as it was read
    return true;
  }
  FLastError = FPageFile->LastError();
  return false;
}

void TSingleFileSystem::WriteRepairPage(TRepairRun& run, const TDirItem& item, int32_t pageNo) {
  TSingleFileSystem& copy = *run.Copy;
  TPageRecord& page = copy.FPage;
  const bool encipher = run.ChangePassword && !run.NewPassword.empty() && !item.HasOwnPassword();
  const uint8_t storedCipher = copy.PageCipher(item);
  page.NextPage = -1;
  page.PageType = ptFileData;
  page.Cipher = encipher ? pcRijndael : pcNone;
  bool written = copy.FPageFile->WritePage(page, pageNo, "", -1);
  if (written && page.Cipher != storedCipher) {
    // Bytes copied as stored keep their cipher: only the header says so.
    page.Cipher = storedCipher;
    written = copy.FPageFile->WritePage(page, pageNo, "", 0);
  }
  if (!written) RaiseNotEnoughSpace();
}

void TSingleFileSystem::RaiseNotEnoughSpace() {
  if (OnDiskFull) OnDiskFull();
  throw ESFSError("Not enough space");
}

bool TSingleFileSystem::SwapInRepairCopy(std::unique_ptr<TSingleFileSystem> copy,
                                         const std::string& password) {
  TPageFileManager& copyPages = *copy->FPageFile;
  // The copy is on disk before the old container makes way for it.
  copyPages.SaveHeader();
  copyPages.Flush();
  const std::filesystem::path name = FFileName;
  std::filesystem::path backup;
  for (int n = 0; n < kBackupAttempts && backup.empty(); ++n)
    if (!NameTaken(WithSuffix(name, std::to_string(n))))
      backup = WithSuffix(name, std::to_string(n));
  if (backup.empty() || !FPageFile->RenameFile(backup)) {
    FPageFile->RenameFile(name);  // parts renamed before a failure go back
    Discard(copy, copyPages);
    SetError(sfsRenameFailed);
    return false;
  }
  if (!copyPages.RenameFile(name)) {
    FPageFile->RenameFile(name);
    copy.reset();
    SetError(sfsRenameFailed);
    return false;
  }
  FPageFile->DeleteFiles();
  const int32_t pageSize = copyPages.PageSize();
  if (copyPages.InMemory()) {
    // A memory container has no file to reopen: this object takes over the copy's pages.
    copy->FMaps.reset();
    copy->FDirs.reset();
    copy->FFreeSpace.reset();
    Attach(std::move(copy->FPageFile));
  } else {
    copy.reset();
    Attach(std::make_unique<TPageFileManager>(name, 2, password, "", "", false, pageSize, 1, -1,
                                              std::min(kMinPageSize, pageSize)));
  }
  FMode = 2;
  FPassword = password;
  return true;
}

}  // namespace packages
