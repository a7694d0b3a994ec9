#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "packages/container/dir_item.h"
#include "packages/container/sfs_search_rec.h"

namespace packages {

// The directory in memory: every item in item order, deleted ones included, and an index of the
// live items sorted by parent, then name (the fixed name order), then item number. A folder's
// children are one contiguous run of it, so lookups and listings never touch the disk.
class TDIRArray {
 public:
  TDIRArray() = default;

  // Appends an item; indexes it unless deleted.
  void AddItem(const TDirItem& item);
  // Appends many at once (loading), indexing them in one sort.
  void AddItems(const std::vector<TDirItem>& items);
  // Replaces an item and keeps the index in step.
  void UpdateItem(const TDirItem& item, int32_t itemNo);
  // Raises ESFSError for a number out of range.
  const TDirItem& ReadItem(int32_t itemNo) const;

  // Item number, -1 for the root, -2 for an invalid path, -3 when not found.
  int32_t ResolvePath(std::string_view path, int32_t startFolder) const;
  // "\" for the root or an invalid number; otherwise "\" + name per folder from the root down.
  std::string GetFullPath(int32_t itemNo) const;
  // The first live child of `folder` with that Windows-1252 name, or -3.
  int32_t FindChild(int32_t folder, std::string_view ansiName) const;
  // True when `folder` has a live child folder of that name.
  bool HasChildFolder(int32_t folder, std::string_view ansiName) const;
  // True when `item` is `ancestor` or lies below it.
  bool IsSelfOrDescendant(int32_t item, int32_t ancestor) const;

  // 0, or -2 for an unresolvable folder and -5 for no match.
  int FindFirst(std::string_view maskPath, int32_t attributeMask, int32_t startFolder,
                TSFSSearchRec& rec);
  // 0, -5 when exhausted or the slot does not exist, -4 when the slot holds no search.
  int FindNext(TSFSSearchRec& rec);
  void FindClose(TSFSSearchRec& rec);

  // Reserves room for `capacity` items; raises below the item count.
  void SetSize(int32_t capacity);
  int32_t ItemCount() const { return static_cast<int32_t>(FItems.size()); }
  int32_t LiveItemCount() const { return static_cast<int32_t>(FParentIndex.size()); }
  // The first deleted item in item order, or -1.
  int32_t FirstDeleted() const { return FDeleted.empty() ? -1 : *FDeleted.begin(); }
  bool IsItem(int32_t itemNo) const { return itemNo >= 0 && itemNo < ItemCount(); }

 private:
  struct TSearch {
    bool active = false;  // a closed search leaves its slot free for the next one
    std::vector<int32_t> matches;
    size_t cursor = 0;
  };

  bool Before(int32_t a, int32_t b) const;
  std::vector<int32_t>::const_iterator FirstChild(int32_t folder, std::string_view name) const;
  void Index(int32_t itemNo);
  void Unindex(int32_t itemNo);
  void Fill(TSFSSearchRec& rec, int32_t itemNo) const;

  std::vector<TSearch> FSearches;
  std::vector<TDirItem> FItems;
  std::vector<int32_t> FParentIndex;
  std::set<int32_t> FDeleted;
};

}  // namespace packages
