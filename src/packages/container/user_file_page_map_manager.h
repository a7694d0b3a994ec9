#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "packages/container/dir_item.h"
#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"

namespace packages {

// The page maps of contained files: a chain of map pages (type 5) listing a file's data pages
// in order. Recently used maps are cached by their first map page; past 100 files the cache is
// dropped whole. A file is known by its directory item (FirstMapPageNo and Size); the functions
// that change the page list update FirstMapPageNo, the caller stores the size.
class TUserFilePageMapManager {
 public:
  TUserFilePageMapManager(TPageFileManager& pageFile, TFreeSpaceManager& freeSpace);

  // Raises ESFSError for a file without map or a damaged chain.
  void GetMaps(const TDirItem& file, std::vector<int32_t>& mapPages,
               std::vector<int32_t>& dataPages);
  // Adds count data pages at the end; false (LastError -17) when the container cannot grow,
  // leaving the file as it was.
  bool AppendPages(TDirItem& file, int64_t count, bool zeroFill);
  void DeletePagesFromEOF(TDirItem& file, int64_t count);
  // Fits the page list to newSize; false (LastError -17) when it cannot grow.
  bool SetFileSize(TDirItem& file, bool zeroFill, int64_t newSize);
  // The data pages holding [position, position + count), growing the file first when asked.
  bool GetPagesForRange(TDirItem& file, bool grow, std::vector<int32_t>& pages, int64_t count,
                        int64_t position);
  // Every page of the file, map pages included, forgetting its cached map; the caller frees
  // them once the item no longer names them.
  std::vector<int32_t> TakeAllPages(const TDirItem& file);

  // Writes pages[from..] as all-zero data pages (cipher 0).
  void ZeroFill(const std::vector<int32_t>& pages, size_t from);

  int64_t PageCountForSize(int64_t size) const { return (size + FDataSize - 1) / FDataSize; }
  int32_t EntriesPerMap() const { return FEntriesPerMap; }
  int LastError() const { return FLastError; }

 private:
  struct TMaps {
    std::vector<int32_t> mapPages;
    std::vector<int32_t> dataPages;
  };

  TMaps& Maps(const TDirItem& file);
  TMaps ReadMaps(const TDirItem& file);
  void WriteMaps(const TMaps& maps, size_t fromMap);
  int64_t MapCountFor(int64_t dataPages) const {
    return (dataPages + FEntriesPerMap - 1) / FEntriesPerMap;
  }

  TPageFileManager& FPageFile;
  TFreeSpaceManager& FFreeSpace;
  int32_t FDataSize;
  int32_t FEntriesPerMap;
  std::map<int32_t, TMaps> FCache;
  int FLastError = 0;
  TPageRecord FPage;
};

}  // namespace packages
