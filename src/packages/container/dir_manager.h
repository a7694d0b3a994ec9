#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "packages/container/dir_array.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"

namespace packages {

// The stored directory: a chain of directory pages of 512-byte items, read whole at opening and
// written through item by item; plus the current folder and the open count of each item.
// Paths are UTF-8 with "\" or "/" between names, relative to the current folder unless they
// start with a separator. Creating a name that Windows-1252 cannot hold raises ESFSError.
class TDIRManager {
 public:
  TDIRManager(TPageFileManager& pageFile, TFreeSpaceManager& freeSpace);

  // Stores a new item, reusing the first deleted one; its number, or -1 (LastError -17).
  int32_t AddItem(const TDirItem& item);
  const TDirItem& ReadItem(int32_t itemNo) const { return FItems.ReadItem(itemNo); }
  void WriteItem(int32_t itemNo, const TDirItem& item);

  int32_t ResolvePath(std::string_view path) const;
  std::string GetFullPath(int32_t itemNo) const { return FItems.GetFullPath(itemNo); }

  // The new item's number, or -1.
  int32_t CreateFileItem(std::string_view path, const std::string& password,
                         const std::string& hintQuestion, const std::string& hintAnswer);
  // The item's number with its open count raised, or -1 for a folder or a missing item. The
  // file key text is decoded when the file has its own password.
  int32_t OpenItem(std::string_view path, const std::string& password, std::string& fileKeyText);
  // The same for an item known by number (repair walks the items so).
  int32_t OpenItemNo(int32_t itemNo, const std::string& password, std::string& fileKeyText);
  void CloseItem(int32_t itemNo);
  // -1 when out of range.
  int32_t GetOpenCount(int32_t itemNo) const;

  bool RenameItem(std::string_view oldPath, std::string_view newPath);
  bool MkDir(std::string_view path);
  bool ForceDirectories(std::string_view path);
  bool RemoveDir(std::string_view path);
  bool DirectoryExists(std::string_view path);
  bool ChDir(std::string_view path);
  const std::string& GetCurrentDir() const { return FCurrentPath; }
  int32_t CurrentFolder() const { return FCurrentFolder; }

  int FindFirst(std::string_view maskPath, int32_t attributeMask, TSFSSearchRec& rec);
  int FindNext(TSFSSearchRec& rec) { return FItems.FindNext(rec); }
  void FindClose(TSFSSearchRec& rec) { FItems.FindClose(rec); }

  bool CheckFilePassword(std::string_view path, const std::string& password) const;
  bool GetPasswordHeader(std::string_view path, TPasswordHeader& header) const;
  bool SetPasswordHeader(std::string_view path, const TPasswordHeader& header);

  int LastError() const { return FLastError; }
  int32_t ItemCount() const { return FItems.ItemCount(); }
  int32_t ItemsPerPage() const { return FItemsPerPage; }
  const std::vector<int32_t>& DirPages() const { return FDirPages; }
  const TDIRArray& Items() const { return FItems; }

 private:
  struct TSplitPath {
    int32_t folder;        // -2 or -3 when the folder part does not resolve
    std::string ansiName;  // the last component, Windows-1252
  };

  void Load();
  void WritePage(size_t pageIndex, const char* saveMessage);
  TSplitPath Split(std::string_view path) const;
  bool IsFolderOrRoot(int32_t folder) const;
  TDirItem NewItem(int32_t parent, const std::string& ansiName, bool folder) const;

  TFreeSpaceManager& FFreeSpace;
  std::vector<int32_t> FDirPages;
  int32_t FItemsPerPage;
  int32_t FDataLength;
  TPageFileManager& FPageFile;
  TDIRArray FItems;
  std::vector<int32_t> FOpenCounts;
  int FLastError = 0;
  std::string FCurrentPath = "\\";
  int32_t FCurrentFolder = -1;
  TPageRecord FPage;
};

}  // namespace packages
