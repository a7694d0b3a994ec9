/*
 * Keeps directory items in a vector whose positions are the item numbers, and answers name, path
 * and mask lookups from a sorted list of those numbers. A live item has its number in FParentIndex
 * and a deleted one in FDeleted; each change moves the number between them. The binary searches
 * depend on the order Compare defines, so an item's bytes may change only after its number has
 * left the index. Paths are resolved downwards through FindChild and built upwards through
 * ParentID. A search stores its matches in an FSearches slot, which later calls reach through the
 * FindHandle in the caller's record.
 */
#include "packages/container/dir_array.h"

#include <algorithm>

#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"
#include "packages/container/sfs_str_func.h"
#include "packages/container/sfs_text.h"
#include "packages/container/sfs_time.h"

namespace packages {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Parent, then name, then item number: the key every index entry sorts by.
struct TKey {
  int32_t parent;
  std::string_view name;
  int32_t itemNo;
};

// The item number breaks ties, so two entries never compare equal even when a folder holds the
// same name twice, and each number has exactly one position in the index.
int Compare(const TKey& a, const TKey& b) {
  if (a.parent != b.parent) return a.parent < b.parent ? -1 : 1;
  if (const int byName = CompareNames(a.name, b.name); byName != 0) return byName;
  return a.itemNo == b.itemNo ? 0 : (a.itemNo < b.itemNo ? -1 : 1);
}

}  // namespace

bool TDIRArray::Before(int32_t a, int32_t b) const {
  const TDirItem& x = FItems[static_cast<size_t>(a)];
  const TDirItem& y = FItems[static_cast<size_t>(b)];
  return Compare({x.ParentID(), x.Name(), a}, {y.ParentID(), y.Name(), b}) < 0;
}

// The item must already stand in FItems, because Before reads its parent and name from there.
void TDIRArray::Index(int32_t itemNo) {
  auto at = std::lower_bound(FParentIndex.begin(), FParentIndex.end(), itemNo,
                             [this](int32_t a, int32_t b) { return Before(a, b); });
  FParentIndex.insert(at, itemNo);
}

// Must run while the slot still holds the old parent and name, since the binary search uses them
// to find the entry. With new bytes in place it would look in the wrong part of the index.
void TDIRArray::Unindex(int32_t itemNo) {
  auto at = std::lower_bound(FParentIndex.begin(), FParentIndex.end(), itemNo,
                             [this](int32_t a, int32_t b) { return Before(a, b); });
  if (at == FParentIndex.end() || *at != itemNo) {
    const TDirItem& item = FItems[static_cast<size_t>(itemNo)];
    throw ESFSError("TDIRArray.UpdateItem - old parentID position not found. Position = " +
                    std::to_string(itemNo) + ", ItemCount = " + std::to_string(ItemCount()) +
                    ", ParentID = " + std::to_string(item.ParentID()));
  }
  FParentIndex.erase(at);
}

void TDIRArray::AddItem(const TDirItem& item) {
  FItems.push_back(item);
  const int32_t itemNo = ItemCount() - 1;
  if (item.IsDeleted())
    FDeleted.insert(itemNo);
  else
    Index(itemNo);
}

void TDIRArray::AddItems(const std::vector<TDirItem>& items) {
  FItems.reserve(FItems.size() + items.size());
  for (const TDirItem& item : items) {
    FItems.push_back(item);
    const int32_t itemNo = ItemCount() - 1;
    if (item.IsDeleted())
      FDeleted.insert(itemNo);
    else
      FParentIndex.push_back(itemNo);
  }
  // One sort after all appends avoids shifting the index for each item. It needs no stable sort,
  // as Before leaves no ties.
  std::sort(FParentIndex.begin(), FParentIndex.end(),
            [this](int32_t a, int32_t b) { return Before(a, b); });
}

void TDIRArray::UpdateItem(const TDirItem& item, int32_t itemNo) {
  if (!IsItem(itemNo))
    throw ESFSError("TDIRArray.UpdateItem - invalid itemNo = " + std::to_string(itemNo));
  TDirItem& slot = FItems[static_cast<size_t>(itemNo)];
  // The old bytes decide which set the number leaves, the new ones which set it joins; hence the
  // assignment stands between the two steps.
  if (slot.IsDeleted())
    FDeleted.erase(itemNo);
  else
    Unindex(itemNo);
  slot = item;
  if (item.IsDeleted())
    FDeleted.insert(itemNo);
  else
    Index(itemNo);
}

const TDirItem& TDIRArray::ReadItem(int32_t itemNo) const {
  if (!IsItem(itemNo))
    throw ESFSError("TDIRArray.ReadItem - invalid itemNo = " + std::to_string(itemNo));
  return FItems[static_cast<size_t>(itemNo)];
}

// Only the vector's capacity may grow; the item count stays as it is.
void TDIRArray::SetSize(int32_t capacity) {
  if (capacity < ItemCount())
    throw ESFSError("TDIRArray.SetSize - newSize < itemCount error.  newSize = " +
                    std::to_string(capacity) + " itemCount = " + std::to_string(ItemCount()));
  FItems.reserve(static_cast<size_t>(capacity));
}

std::vector<int32_t>::const_iterator TDIRArray::FirstChild(int32_t folder,
                                                           std::string_view name) const {
  // INT32_MIN sorts ahead of real item numbers, so the search lands on the first of several equal
  // names. With items 4 and 9 both named "a" in folder 2, the key (2, "a", INT32_MIN) leads to 4.
  return std::lower_bound(FParentIndex.begin(), FParentIndex.end(), TKey{folder, name, INT32_MIN},
                          [this](int32_t entry, const TKey& key) {
                            const TDirItem& item = FItems[static_cast<size_t>(entry)];
                            return Compare({item.ParentID(), item.Name(), entry}, key) < 0;
                          });
}

int32_t TDIRArray::FindChild(int32_t folder, std::string_view ansiName) const {
  // Stored names are cut to the same length, so a 300-byte name is still found by its first 259
  // bytes.
  const std::string_view name = ansiName.substr(0, TDirItem::kMaxNameLength);
  const auto at = FirstChild(folder, name);
  if (at == FParentIndex.end()) return sfsNotFound;
  const TDirItem& item = FItems[static_cast<size_t>(*at)];
  // Without a match the lower bound is simply the next larger entry, perhaps in another folder, so
  // parent and name are both checked.
  return item.ParentID() == folder && SameName(item.Name(), name) ? *at : sfsNotFound;
}

bool TDIRArray::HasChildFolder(int32_t folder, std::string_view ansiName) const {
  const std::string_view name = ansiName.substr(0, TDirItem::kMaxNameLength);
  // A file and a folder may share a name, and the file may have the lower number, so the whole run
  // of equal names is examined.
  for (auto at = FirstChild(folder, name); at != FParentIndex.end(); ++at) {
    const TDirItem& item = FItems[static_cast<size_t>(*at)];
    if (item.ParentID() != folder || !SameName(item.Name(), name)) break;
    if (item.IsFolder()) return true;
  }
  return false;
}

// Walks the path with `current` as the folder reached so far. From the root, "a\..\b" goes to a,
// back to -1, then to b. A "." component gets no special treatment and is looked up as a name.
int32_t TDIRArray::ResolvePath(std::string_view path, int32_t startFolder) const {
  if (path.empty() || startFolder < -1 || startFolder >= ItemCount()) return sfsInvalidPath;
  // A lone separator is handled before the stripping below, which would leave nothing and report
  // an invalid path.
  if (path.size() == 1 && IsSeparator(path[0])) return -1;
  int32_t current = startFolder;
  if (IsSeparator(path[0])) {
    current = -1;
    path.remove_prefix(1);
  }
  // Only one trailing separator is dropped; a second one leaves an empty component, which is
  // invalid.
  if (!path.empty() && IsSeparator(path.back())) path.remove_suffix(1);
  if (path.empty()) return sfsInvalidPath;
  for (;;) {
    const size_t end = std::min(path.find_first_of("\\/"), path.size());
    const std::string_view component = path.substr(0, end);
    if (component.empty()) return sfsInvalidPath;
    if (component == "..") {
      // Going up from the root stays at the root.
      if (current != -1) {
        if (!IsItem(current)) return sfsNotFound;
        current = FItems[static_cast<size_t>(current)].ParentID();
        if (current < -1 || current >= ItemCount()) return sfsNotFound;
      }
    } else {
      const auto ansi = ToAnsi(component);
      if (!ansi) return sfsNotFound;  // never stored
      current = FindChild(current, *ansi);
      // FindChild never returns -1 for a missing name, so a failure cannot be mistaken for the
      // root.
      if (current < 0) return sfsNotFound;
    }
    if (end == path.size()) return current;
    path.remove_prefix(end + 1);
  }
}

// Collects names from the item upwards, then joins them in reverse: item "c.txt" inside "docs" at
// the root gives "\docs\c.txt".
std::string TDIRArray::GetFullPath(int32_t itemNo) const {
  if (!IsItem(itemNo)) return "\\";
  std::vector<std::string_view> names;
  // Bounded by the item count, so a cycle of parents read from a damaged file ends the walk.
  for (int32_t current = itemNo; IsItem(current) && names.size() < FItems.size();) {
    const TDirItem& item = FItems[static_cast<size_t>(current)];
    names.push_back(item.Name());
    if (item.ParentID() == current) break;
    current = item.ParentID();
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) path += "\\" + FromAnsi(*it);
  return path;
}

// The step limit ends the walk if the parents form a cycle. For the root, -1, the loop does not
// start and the result is false.
bool TDIRArray::IsSelfOrDescendant(int32_t item, int32_t ancestor) const {
  size_t steps = 0;
  for (int32_t current = item; IsItem(current) && steps <= FItems.size(); ++steps) {
    if (current == ancestor) return true;
    current = FItems[static_cast<size_t>(current)].ParentID();
  }
  return false;
}

void TDIRArray::Fill(TSFSSearchRec& rec, int32_t itemNo) const {
  const TDirItem& item = FItems[static_cast<size_t>(itemNo)];
  rec.Time = FileTimeToLocalDosDateTime(item.LastWriteTime());
  rec.Size = item.Size();
  rec.Attr = item.Attributes();
  rec.Name = FromAnsi(item.Name());
  rec.FindData.dwFileAttributes = item.Attributes();
  rec.FindData.ftCreationTime = item.CreationTime();
  rec.FindData.ftLastAccessTime = item.LastAccessTime();
  rec.FindData.ftLastWriteTime = item.LastWriteTime();
  // The size is split into two 32-bit halves: 0x140000000 bytes give high 1 and low 0x40000000.
  rec.FindData.nFileSizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(item.Size()) >> 32);
  rec.FindData.nFileSizeLow = static_cast<uint32_t>(item.Size());
  rec.FindData.cFileName = std::string(item.Name());
}

int TDIRArray::FindFirst(std::string_view maskPath, int32_t attributeMask, int32_t startFolder,
                         TSFSSearchRec& rec) {
  auto free =
      std::find_if(FSearches.begin(), FSearches.end(), [](const TSearch& s) { return !s.active; });
  // The slot number is taken before emplace_back, which may move the vector and invalidate the
  // iterator.
  const auto slot = static_cast<size_t>(free - FSearches.begin());
  if (free == FSearches.end()) FSearches.emplace_back();
  rec.FindHandle = static_cast<int32_t>(slot);
  // Only these four attributes can exclude an item, and only when not asked for. A mask of
  // faDirectory (16) gives 2 + 4 + 8 = 14, so a hidden folder is skipped while a plain file still
  // passes.
  rec.ExcludeAttr = ~attributeMask & (faHidden | faSysFile | faVolumeID | faDirectory);

  int32_t folder = startFolder;
  std::string_view mask = maskPath;
  if (const size_t sep = maskPath.find_last_of("\\/"); sep != std::string_view::npos) {
    folder = sep == 0 ? -1 : ResolvePath(maskPath.substr(0, sep), startFolder);
    mask = maskPath.substr(sep + 1);
  }
  // -1 is the root and goes on; lower values are failures from ResolvePath.
  if (folder < -1) return sfsInvalidPath;
  const auto ansiMask = ToAnsi(mask);
  if (!ansiMask) return sfsNoMoreFiles;

  TSearch& search = FSearches[slot];
  search.matches.clear();
  // Searching by parent alone works because the parent is the leading part of the sort key.
  auto at = std::lower_bound(FParentIndex.begin(), FParentIndex.end(), folder,
                             [this](int32_t entry, int32_t parent) {
                               return FItems[static_cast<size_t>(entry)].ParentID() < parent;
                             });
  for (; at != FParentIndex.end(); ++at) {
    const TDirItem& item = FItems[static_cast<size_t>(*at)];
    if (item.ParentID() != folder) break;
    if ((item.Attributes() & rec.ExcludeAttr) == 0 && MatchesMask(item.Name(), *ansiMask, true))
      search.matches.push_back(*at);
  }
  if (search.matches.empty()) return sfsNoMoreFiles;
  Fill(rec, search.matches[0]);
  search.cursor = 1;
  // The slot is claimed only once there is a match, so a search that finds nothing leaves it free.
  // The cursor starts at 1 because match 0 has just been delivered.
  search.active = true;
  return sfsOk;
}

// Walks the list made by FindFirst, so items added later are not reported. Reaching the end does
// not free the slot; FindClose does.
int TDIRArray::FindNext(TSFSSearchRec& rec) {
  if (rec.FindHandle < 0 || static_cast<size_t>(rec.FindHandle) >= FSearches.size())
    return sfsNoMoreFiles;
  TSearch& search = FSearches[static_cast<size_t>(rec.FindHandle)];
  if (!search.active) return sfsNoSearch;
  while (search.cursor < search.matches.size()) {
    const int32_t itemNo = search.matches[search.cursor++];
    // An item deleted since the search began is no longer there to report.
    if (!FItems[static_cast<size_t>(itemNo)].IsDeleted()) {
      Fill(rec, itemNo);
      return sfsOk;
    }
  }
  return sfsNoMoreFiles;
}

void TDIRArray::FindClose(TSFSSearchRec& rec) {
  if (rec.FindHandle >= 0 && static_cast<size_t>(rec.FindHandle) < FSearches.size())
    FSearches[static_cast<size_t>(rec.FindHandle)] = TSearch{};
}

}  // namespace packages
