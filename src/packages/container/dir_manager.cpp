/*
 * Keeps the stored directory of a page file in step with its copy in memory. Load reads the page
 * chain into FItems at construction; later changes go to FItems first, then the page holding the
 * item is rewritten whole. Item n lives on page FDirPages[n / FItemsPerPage], so FDirPages must
 * follow the order of the chain, and FOpenCounts must hold one counter per item number. Path
 * methods turn a path into an item number, edit a copy of the item and hand it to AddItem or
 * WriteItem. FPage is one shared buffer, overwritten by each page read or write.
 */
#include "packages/container/dir_manager.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_str_func.h"
#include "packages/container/sfs_text.h"
#include "packages/container/sfs_time.h"

namespace packages {
namespace {

bool IsRootPath(std::string_view path) { return path == "\\" || path == "/"; }
bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && (path.back() == '\\' || path.back() == '/');
}

}  // namespace

// Items never straddle pages: 4080 data bytes would hold 7 items, so 3584 bytes are used and the
// rest left over. FDataLength is computed from FItemsPerPage and must stay declared after it.
TDIRManager::TDIRManager(TPageFileManager& pageFile, TFreeSpaceManager& freeSpace)
    : FFreeSpace(freeSpace),
      FItemsPerPage(pageFile.PageDataSize() / static_cast<int32_t>(TDirItem::kSize)),
      FDataLength(FItemsPerPage * static_cast<int32_t>(TDirItem::kSize)),
      FPageFile(pageFile),
      FPage(pageFile.InitPageRecord()) {
  // With no room for one item, the later divisions by FItemsPerPage would divide by zero.
  if (FItemsPerPage < 1)
    throw ESFSError("TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.");
  Load();
}

void TDIRManager::Load() {
  const int32_t pageCount = FPageFile.DirPageCount();
  const int32_t itemCount = FPageFile.DirItemCount();
  // Checked before the vector is sized from the count. The product is taken in 64 bits so that
  // large header values cannot overflow it.
  if (int64_t{itemCount} > int64_t{pageCount} * FItemsPerPage)
    throw ESFSError("TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.");
  std::vector<TDirItem> items(static_cast<size_t>(itemCount));
  std::set<int32_t> seen;
  int32_t page = FPageFile.FirstDirPage();
  for (int32_t k = 0; k < pageCount; ++k) {
    // A chain that ends early or runs into itself is as damaged as an unreadable page.
    if (!seen.insert(page).second || !FPageFile.ReadPage(FPage, page, false, {}, FDataLength))
      throw ESFSError("TDIRManager.Load - can not load page, pageNo = " + std::to_string(page));
    FDirPages.push_back(page);
    for (int32_t slot = 0; slot < FItemsPerPage; ++slot) {
      const int64_t itemNo = int64_t{k} * FItemsPerPage + slot;
      // The last page may be partly filled: with 7 items per page and 10 items, the second page
      // supplies slots 0 to 2 only.
      if (itemNo >= itemCount) break;
      std::memcpy(items[static_cast<size_t>(itemNo)].Bytes(),
                  FPage.Data.data() + static_cast<size_t>(slot) * TDirItem::kSize, TDirItem::kSize);
    }
    page = FPage.NextPage;
  }
  FItems.AddItems(items);
  FOpenCounts.assign(items.size(), 0);
}

void TDIRManager::WritePage(size_t pageIndex, const char* saveMessage) {
  const int32_t pageNo = FDirPages[pageIndex];
  // The chain runs in the order of FDirPages: the page's link needs no read of its header.
  FPage.NextPage = pageIndex + 1 < FDirPages.size() ? FDirPages[pageIndex + 1] : -1;
  FPage.PageType = ptDirectory;
  FPage.Cipher = FPageFile.IsPasswordProtected() ? pcRijndael : pcNone;
  FPage.CheckKind = ckXor;
  // The shared buffer may still hold another page's data, so slots past the last item are zeroed.
  std::fill(FPage.Data.begin(), FPage.Data.end(), 0);
  const int32_t first = static_cast<int32_t>(pageIndex) * FItemsPerPage;
  const int32_t end = std::min(first + FItemsPerPage, FItems.ItemCount());
  for (int32_t itemNo = first; itemNo < end; ++itemNo)
    std::memcpy(FPage.Data.data() + static_cast<size_t>(itemNo - first) * TDirItem::kSize,
                FItems.ReadItem(itemNo).Bytes(), TDirItem::kSize);
  if (!FPageFile.WritePage(FPage, pageNo, {}, FDataLength))
    throw ESFSError(saveMessage + std::to_string(pageNo));
}

// A deleted item's number is reused first, which leaves the chain and the header's counts alone.
// Otherwise the item is appended, with a new page when the last one is full.
int32_t TDIRManager::AddItem(const TDirItem& item) {
  FLastError = sfsOk;
  if (const int32_t reuse = FItems.FirstDeleted(); reuse >= 0) {
    WriteItem(reuse, item);
    return reuse;
  }
  const int32_t itemNo = FItems.ItemCount();
  // The pages are full exactly when the count equals their capacity, for example 14 items on 2
  // pages of 7.
  if (int64_t{itemNo} == static_cast<int64_t>(FDirPages.size()) * FItemsPerPage) {
    std::vector<int32_t> pages;
    const int32_t hint = FDirPages.empty() ? 1 : FDirPages.back();
    if (!FFreeSpace.GetPages(1, hint, pages, FDirPages.size() > 8)) {
      // Neither the items nor the chain have been changed yet, so a failure here leaves the
      // directory as it was.
      FLastError = sfsDiskFull;
      return -1;
    }
    // The old last page must link to the new one, or Load could not reach it. For the very first
    // page the header holds that link.
    if (!FDirPages.empty()) {
      const int32_t last = FDirPages.back();
      if (!FPageFile.ReadPage(FPage, last, false, {}, 0))
        throw ESFSError("TDIRManager.AddItem - can not load last page, pageNo = " +
                        std::to_string(last));
      FPage.NextPage = pages[0];
      if (!FPageFile.WritePage(FPage, last, {}, 0))
        throw ESFSError("TDIRManager.AddItem - can not save last page, pageNo = " +
                        std::to_string(last));
    } else {
      FPageFile.SetFirstDirPage(pages[0]);
    }
    FDirPages.push_back(pages[0]);
    FPageFile.SetDirPageCount(static_cast<int32_t>(FDirPages.size()));
  }
  FPageFile.SetDirItemCount(itemNo + 1);
  // The item and its counter are added before WritePage, which copies from FItems and stops at its
  // item count. The header is saved last, so an exception from WritePage skips that step.
  FItems.AddItem(item);
  FOpenCounts.push_back(0);
  WritePage(static_cast<size_t>(itemNo / FItemsPerPage),
            "TDIRManager.AddItem - can not save page, pageNo = ");
  FPageFile.SaveHeader();
  return itemNo;
}

// An invalid number raises in UpdateItem before anything else is touched. Deleting clears the open
// count, so a later item that reuses the number starts at zero.
void TDIRManager::WriteItem(int32_t itemNo, const TDirItem& item) {
  FItems.UpdateItem(item, itemNo);
  if (item.IsDeleted()) FOpenCounts[static_cast<size_t>(itemNo)] = 0;
  WritePage(static_cast<size_t>(itemNo / FItemsPerPage),
            "TDIRManager.WriteItem - can not save page, pageNo = ");
}

int32_t TDIRManager::ResolvePath(std::string_view path) const {
  return FItems.ResolvePath(path, FCurrentFolder);
}

// Only the folder part is looked up, as the last name may not exist yet: "\a.txt" gives folder -1
// and "a.txt". A trailing separator gives an empty name; callers must test for that and check the
// folder with IsFolderOrRoot.
TDIRManager::TSplitPath TDIRManager::Split(std::string_view path) const {
  const size_t sep = path.find_last_of("\\/");
  if (sep == std::string_view::npos) return {FCurrentFolder, ToAnsiOrThrow(path, "Name")};
  const int32_t folder = sep == 0 ? -1 : ResolvePath(path.substr(0, sep));
  return {folder, ToAnsiOrThrow(path.substr(sep + 1), "Name")};
}

// The root has no item, so it is tested first. The IsItem test turns away the failure codes -2 and
// -3, for which ReadItem would raise.
bool TDIRManager::IsFolderOrRoot(int32_t folder) const {
  return folder == -1 || (FItems.IsItem(folder) && FItems.ReadItem(folder).IsFolder() &&
                          !FItems.ReadItem(folder).IsDeleted());
}

// The item starts zero-filled, so without further calls it is live, has size 0 and has no password
// of its own.
TDirItem TDIRManager::NewItem(int32_t parent, const std::string& ansiName, bool folder) const {
  TDirItem item;
  const uint64_t now = NowFileTime();
  item.SetName(ansiName);
  item.SetParentID(parent);
  item.SetFirstMapPageNo(-1);
  item.SetCreationTime(now);
  item.SetLastWriteTime(now);
  item.SetLastAccessTime(now);
  item.SetAttributes(folder ? faDirectory : 0);
  item.SetFolder(folder);
  return item;
}

bool TDIRManager::MkDir(std::string_view path) {
  if (path.empty() || IsRootPath(path)) return false;
  const TSplitPath split = Split(path);
  // ".." could never be reached again; a name under a file is no folder's child.
  if (split.ansiName.empty() || split.ansiName == ".." || !IsFolderOrRoot(split.folder))
    return false;
  // Only a folder of the same name stands in the way; a file of that name does not.
  if (FItems.HasChildFolder(split.folder, split.ansiName)) return false;
  return AddItem(NewItem(split.folder, split.ansiName, true)) >= 0;
}

// Recursion creates the outermost missing folder first: "a\b\c" makes a, then a\b, then a\b\c. A
// parent that cannot be made raises, while failure of the last folder returns false.
bool TDIRManager::ForceDirectories(std::string_view path) {
  if (EndsWithSeparator(path)) path.remove_suffix(1);
  if (path.empty()) return false;
  const size_t sep = path.find_last_of("\\/");
  // A separator at position 0 means the parent is the root, which needs no creating.
  if (sep != std::string_view::npos && sep > 0) {
    const std::string_view folder = path.substr(0, sep);
    if (!DirectoryExists(folder) && !ForceDirectories(folder))
      throw ESFSError("TDIRManager.ForceDirectories - ForceDirectories error!");
  }
  return DirectoryExists(path) || MkDir(path);
}

bool TDIRManager::DirectoryExists(std::string_view path) {
  if (IsRootPath(path) || path == ".") return true;
  if (path.empty()) return false;
  TSFSSearchRec rec;
  bool found = false;
  // Asking for faDirectory lets folders in but does not keep plain files out, so each match is
  // tested until a folder turns up.
  for (int code = FindFirst(path, faDirectory, rec); code == sfsOk && !found; code = FindNext(rec))
    found = (rec.Attr & faDirectory) != 0;
  FindClose(rec);
  return found;
}

bool TDIRManager::RemoveDir(std::string_view path) {
  const int32_t itemNo = ResolvePath(path);
  // Negative results include -1, so the root cannot be removed.
  if (itemNo < 0 || !FItems.ReadItem(itemNo).IsFolder()) return false;
  const std::string mask = std::string(path) + (EndsWithSeparator(path) ? "*.*" : "\\*.*");
  TSFSSearchRec rec;
  // faAnyFile contains all four excludable attributes, so hidden and system children also count as
  // content.
  const bool empty = FindFirst(mask, faAnyFile, rec) != sfsOk;
  FindClose(rec);
  if (!empty) return false;
  TDirItem item = FItems.ReadItem(itemNo);
  const uint64_t now = NowFileTime();
  // Deletion only marks the item. It keeps its place on the page until AddItem reuses its number.
  item.SetDeleted(true);
  item.SetLastWriteTime(now);
  item.SetLastAccessTime(now);
  WriteItem(itemNo, item);
  return true;
}

bool TDIRManager::ChDir(std::string_view path) {
  const int32_t folder = ResolvePath(path);
  // The root, -1, is a valid target; the codes below it are lookup failures.
  if (folder < -1 || !IsFolderOrRoot(folder)) return false;
  FCurrentFolder = folder;
  FCurrentPath = FItems.GetFullPath(folder);
  return true;
}

int TDIRManager::FindFirst(std::string_view maskPath, int32_t attributeMask, TSFSSearchRec& rec) {
  const bool fromRoot = !maskPath.empty() && (maskPath[0] == '\\' || maskPath[0] == '/');
  return FItems.FindFirst(maskPath, attributeMask, fromRoot ? -1 : FCurrentFolder, rec);
}

int32_t TDIRManager::CreateFileItem(std::string_view path, const std::string& password,
                                    const std::string& hintQuestion,
                                    const std::string& hintAnswer) {
  if (path.empty() || IsRootPath(path)) return -1;
  const TSplitPath split = Split(path);
  if (split.ansiName.empty() || split.ansiName == ".." || !IsFolderOrRoot(split.folder)) return -1;
  TDirItem item = NewItem(split.folder, split.ansiName, false);
  // The flag is set together with the header, because OpenItemNo and CheckFilePassword consult the
  // header only when the flag is on.
  if (!password.empty()) {
    TPasswordHeader header;
    MakePasswordHeader(header, password, hintQuestion, hintAnswer);
    item.SetOwnPassword(true);
    item.SetPasswordHeader(header);
  }
  return AddItem(item);
}

int32_t TDIRManager::OpenItem(std::string_view path, const std::string& password,
                              std::string& fileKeyText) {
  return OpenItemNo(ResolvePath(path), password, fileKeyText);
}

int32_t TDIRManager::OpenItemNo(int32_t itemNo, const std::string& password,
                                std::string& fileKeyText) {
  // IsItem comes first, so a failure code passed on from ResolvePath ends here as -1 instead of
  // raising in ReadItem.
  if (!FItems.IsItem(itemNo) || FItems.ReadItem(itemNo).IsFolder() ||
      FItems.ReadItem(itemNo).IsDeleted())
    return -1;
  // Each successful open needs a CloseItem, since RenameItem refuses an item whose count is not
  // zero.
  ++FOpenCounts[static_cast<size_t>(itemNo)];
  TDirItem item = FItems.ReadItem(itemNo);
  // Cleared first, so a file without its own password hands back an empty text instead of the
  // caller's old one.
  fileKeyText.clear();
  if (item.HasOwnPassword()) CheckPasswordHeader(item.PasswordHeader(), password, fileKeyText);
  // Recording the access time rewrites a directory page, which a file opened read-only must not
  // do.
  if (!FPageFile.ReadOnly()) {
    item.SetLastAccessTime(NowFileTime());
    WriteItem(itemNo, item);
  }
  return itemNo;
}

void TDIRManager::CloseItem(int32_t itemNo) {
  // The count stops at zero, so an extra close cannot make it negative.
  if (FItems.IsItem(itemNo) && FOpenCounts[static_cast<size_t>(itemNo)] > 0)
    --FOpenCounts[static_cast<size_t>(itemNo)];
}

int32_t TDIRManager::GetOpenCount(int32_t itemNo) const {
  return FItems.IsItem(itemNo) ? FOpenCounts[static_cast<size_t>(itemNo)] : -1;
}

bool TDIRManager::RenameItem(std::string_view oldPath, std::string_view newPath) {
  // An existing target is refused unless SameName treats both path texts as equal, which lets an
  // item be respelled in its own place.
  if (ResolvePath(newPath) >= 0) {
    const auto oldAnsi = ToAnsi(oldPath);
    const auto newAnsi = ToAnsi(newPath);
    if (!oldAnsi || !newAnsi || !SameName(*oldAnsi, *newAnsi)) return false;
  }
  const int32_t itemNo = ResolvePath(oldPath);
  if (itemNo < 0 || FOpenCounts[static_cast<size_t>(itemNo)] != 0) return false;

  int32_t target = FCurrentFolder;
  std::string_view name = newPath;
  if (const size_t sep = newPath.find_last_of("\\/"); sep != std::string_view::npos) {
    const std::string_view folder = newPath.substr(0, sep);
    name = newPath.substr(sep + 1);
    target = sep == 0 ? -1 : ResolvePath(folder);
    // Missing target folders are created, and the path is resolved again because the first result
    // was only an error code.
    if (target < -1 && ForceDirectories(folder)) target = ResolvePath(folder);
  }
  const std::string ansiName = ToAnsiOrThrow(name, "Name");
  if (ansiName.empty() || ansiName == ".." || !IsFolderOrRoot(target)) return false;
  // A folder moved below itself would leave its subtree in a cycle of parents.
  if (FItems.IsSelfOrDescendant(target, itemNo)) return false;

  TDirItem item = FItems.ReadItem(itemNo);
  const uint64_t now = NowFileTime();
  // Children refer to their parent by item number, so a moved or renamed folder keeps its whole
  // subtree and only this one item is written.
  item.SetParentID(target);
  item.SetName(ansiName);
  item.SetLastWriteTime(now);
  item.SetLastAccessTime(now);
  WriteItem(itemNo, item);
  return true;
}

bool TDIRManager::CheckFilePassword(std::string_view path, const std::string& password) const {
  const int32_t itemNo = ResolvePath(path);
  // The root is refused as well, because it has no item and so no header.
  if (itemNo < 0) return false;
  const TDirItem& item = FItems.ReadItem(itemNo);
  std::string keyText;
  // A file without its own password accepts whatever password is given. The key text is only
  // needed for the call and is dropped.
  return !item.HasOwnPassword() || CheckPasswordHeader(item.PasswordHeader(), password, keyText);
}

bool TDIRManager::GetPasswordHeader(std::string_view path, TPasswordHeader& header) const {
  const int32_t itemNo = ResolvePath(path);
  if (itemNo < 0) return false;
  header = FItems.ReadItem(itemNo).PasswordHeader();
  return true;
}

bool TDIRManager::SetPasswordHeader(std::string_view path, const TPasswordHeader& header) {
  const int32_t itemNo = ResolvePath(path);
  if (itemNo < 0) return false;
  TDirItem item = FItems.ReadItem(itemNo);
  // Only the header bytes change; the own-password flag keeps its value.
  item.SetPasswordHeader(header);
  WriteItem(itemNo, item);
  return true;
}

}  // namespace packages
