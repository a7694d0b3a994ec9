/*
 * Keeps the ordered list of a contained file's data pages and grows, cuts and reads it. Maps gives
 * the list, from FCache or by having ReadMaps walk and check the chain. AppendPages and
 * DeletePagesFromEOF edit that cached list in place, have WriteMaps rewrite the changed tail of
 * the chain, and take pages from FFreeSpace or give them back. FPage is one scratch page shared by
 * ReadMaps, WriteMaps and ZeroFill, so what one of them leaves in it is gone after the next.
 */
#include "packages/container/user_file_page_map_manager.h"

#include <algorithm>
#include <cstring>

#include "packages/container/le_bytes.h"
#include "packages/container/sfs_codes.h"
#include "packages/container/sfs_error.h"

namespace packages {
namespace {

constexpr size_t kMaxCachedFiles = 100;

}  // namespace

TUserFilePageMapManager::TUserFilePageMapManager(TPageFileManager& pageFile,
                                                 TFreeSpaceManager& freeSpace)
    : FPageFile(pageFile),
      FFreeSpace(freeSpace),
      FDataSize(pageFile.PageDataSize()),
      FEntriesPerMap(pageFile.PageDataSize() / 4),
      FPage(pageFile.InitPageRecord()) {}

// The reference points into FCache and callers edit through it. It dies when the entry is erased
// or a later call clears the cache, so a caller must be done with one list before asking for
// another.
TUserFilePageMapManager::TMaps& TUserFilePageMapManager::Maps(const TDirItem& file) {
  const int32_t first = file.FirstMapPageNo();
  if (first == -1)
    throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid parameter FileRec.FirstMapPageNo");
  // The test comes before the insertion, so the cache can reach 101 lists before a call drops
  // them.
  if (FCache.size() > kMaxCachedFiles) FCache.clear();
  const auto found = FCache.find(first);
  // A cached list that no longer fits the size (an item rewritten behind our back) is re-read.
  if (found != FCache.end() &&
      static_cast<int64_t>(found->second.dataPages.size()) == PageCountForSize(file.Size()))
    return found->second;
  TMaps maps = ReadMaps(file);
  return FCache.insert_or_assign(first, std::move(maps)).first->second;
}

TUserFilePageMapManager::TMaps TUserFilePageMapManager::ReadMaps(const TDirItem& file) {
  const int32_t pageCount = FPageFile.PageCount();
  const int64_t size = file.Size();
  // A size that more pages than the container holds could never be backed by its map.
  if (size < 0 || PageCountForSize(size) >= pageCount)
    throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
  const auto dataCount = static_cast<size_t>(PageCountForSize(size));
  // With 1000 entries per map, 2500 data pages need 3 map pages, read as 1000, 1000 and 500
  // entries. An item of size 0 that still names a map page has that one page read and checked,
  // with no entries taken.
  const int64_t mapCount = std::max<int64_t>(MapCountFor(static_cast<int64_t>(dataCount)), 1);
  TMaps maps;
  maps.dataPages.reserve(dataCount);
  int32_t page = file.FirstMapPageNo();
  for (int64_t j = 0; j < mapCount; ++j) {
    // Page 0 is refused as well as numbers past the end. A chain that loops still ends, as the
    // size and not the links sets the number of turns.
    if (page < 1 || page >= pageCount)
      throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
    if (!FPageFile.ReadPage(FPage, page, false, {}, -1) || FPage.PageType != ptFilePageMap)
      throw ESFSError("TUserFilePageMapManager.GetMaps - Error on reading map page.");
    maps.mapPages.push_back(page);
    const size_t take = std::min(dataCount - maps.dataPages.size(), size_t(FEntriesPerMap));
    for (size_t i = 0; i < take; ++i) {
      const auto entry = GetLE<int32_t>(FPage.Data.data() + i * 4);
      if (entry < 1 || entry >= pageCount)
        throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
      maps.dataPages.push_back(entry);
    }
    page = FPage.NextPage;
    if (j + 1 < mapCount && page == -1)
      throw ESFSError("TUserFilePageMapManager.GetMaps - Invalid page No in map chain.");
  }
  return maps;
}

void TUserFilePageMapManager::GetMaps(const TDirItem& file, std::vector<int32_t>& mapPages,
                                      std::vector<int32_t>& dataPages) {
  const TMaps& maps = Maps(file);
  mapPages = maps.mapPages;
  dataPages = maps.dataPages;
}

// Page j carries the number of page j + 1, so a caller whose chain gets longer or shorter must
// start at the last map page that stays, not at the first new one.
void TUserFilePageMapManager::WriteMaps(const TMaps& maps, size_t fromMap) {
  for (size_t j = fromMap; j < maps.mapPages.size(); ++j) {
    FPage.NextPage = j + 1 < maps.mapPages.size() ? maps.mapPages[j + 1] : -1;
    FPage.PageType = ptFilePageMap;
    FPage.Cipher = pcNone;
    FPage.CheckKind = ckXor;
    std::fill(FPage.Data.begin(), FPage.Data.end(), 0);
    const size_t begin = j * static_cast<size_t>(FEntriesPerMap);
    const size_t end = std::min(begin + static_cast<size_t>(FEntriesPerMap), maps.dataPages.size());
    if (end > begin)
      std::memcpy(FPage.Data.data(), maps.dataPages.data() + begin, (end - begin) * 4);
    if (!FPageFile.WritePage(FPage, maps.mapPages[j], {}, -1))
      throw ESFSError("TUserFilePageMapManager - Error on writing map page.");
  }
}

void TUserFilePageMapManager::ZeroFill(const std::vector<int32_t>& pages, size_t from) {
  FPage.NextPage = -1;
  FPage.PageType = ptFileData;
  FPage.Cipher = pcNone;
  FPage.CheckKind = ckXor;
  std::fill(FPage.Data.begin(), FPage.Data.end(), 0);
  for (size_t i = from; i < pages.size(); ++i)
    if (!FPageFile.WritePage(FPage, pages[i], {}, -1))
      throw ESFSError("TUserFilePageMapManager - Error on writing data page.");
}

bool TUserFilePageMapManager::AppendPages(TDirItem& file, int64_t count, bool zeroFill) {
  if (count <= 0) throw ESFSError("TUserFilePageMapManager.AppendPages - PageCount <= 0.");
  FLastError = sfsOk;
  const bool hadMap = file.FirstMapPageNo() != -1;
  TMaps fresh;
  // A file without a map is built up in fresh, because its cache key, the first map page, is known
  // only once pages have been handed out.
  TMaps& maps = hadMap ? Maps(file) : fresh;
  const auto oldData = static_cast<int64_t>(maps.dataPages.size());
  const auto oldMaps = static_cast<int64_t>(maps.mapPages.size());
  const int64_t newData = oldData + count;
  // Page numbers are int32: a file larger than that could never be stored.
  if (newData >= INT32_MAX) {
    FLastError = sfsDiskFull;
    return false;
  }
  std::vector<int32_t> newMaps;
  // With 1000 entries per map, growing from 900 to 2100 data pages takes 3 - 1 = 2 more map pages;
  // growing to 950 takes none.
  const int64_t extra = MapCountFor(newData) - oldMaps;
  if (extra > 0) {
    const int32_t hint = oldMaps == 0 ? 1 : maps.mapPages.back() + 1;
    if (!FFreeSpace.GetPages(static_cast<int32_t>(extra), hint, newMaps, false)) {
      FLastError = sfsDiskFull;
      return false;
    }
  }
  std::vector<int32_t> newPages;
  const int32_t hint = oldData == 0 ? 1 : maps.dataPages.back() + 1;
  if (!FFreeSpace.GetPages(static_cast<int32_t>(count), hint, newPages,
                           newData > FPageFile.ExtentSize())) {
    // Neither list has been touched yet, so giving back the new map pages is all it takes to leave
    // the file as it was.
    if (!newMaps.empty()) FFreeSpace.FreePages(newMaps);
    FLastError = sfsDiskFull;
    return false;
  }
  maps.mapPages.insert(maps.mapPages.end(), newMaps.begin(), newMaps.end());
  maps.dataPages.insert(maps.dataPages.end(), newPages.begin(), newPages.end());
  const int32_t first = maps.mapPages.front();
  try {
    // The last old map page is written again too: it gets further entries, a link to the first new
    // map page, or both.
    WriteMaps(maps, static_cast<size_t>(std::max<int64_t>(oldMaps - 1, 0)));
    if (zeroFill) ZeroFill(maps.dataPages, static_cast<size_t>(oldData));
  } catch (...) {
    // The cached list already names the new pages while the chain may not, so it is dropped and
    // the next Maps call reads the chain again.
    FCache.erase(first);
    throw;
  }
  if (!hadMap) {
    file.SetFirstMapPageNo(first);
    FCache.insert_or_assign(first, std::move(fresh));
  }
  // The caller must store the new size before the list is asked for again. Until then Maps finds
  // that the cached count does not fit the size, and reads the chain again with the old count.
  return true;
}

void TUserFilePageMapManager::DeletePagesFromEOF(TDirItem& file, int64_t count) {
  if (file.FirstMapPageNo() == -1)
    throw ESFSError("TUserFilePageMapManager.DeletePagesFromEOF - File map not exists.");
  TMaps& maps = Maps(file);
  const auto oldData = static_cast<int64_t>(maps.dataPages.size());
  // A count above what the file holds removes everything. A count of 0 on a file without data
  // pages frees its lone map page, which SetFileSize relies on.
  const int64_t remaining = std::max<int64_t>(oldData - count, 0);
  const auto keepMaps = static_cast<size_t>(MapCountFor(remaining));
  // The numbers are collected before the resizes drop them. With 1000 entries per map, cutting
  // 1600 of 2500 pages keeps 900 and one map page, and releases 2 map pages and 1600 data pages.
  std::vector<int32_t> released(maps.mapPages.begin() + static_cast<ptrdiff_t>(keepMaps),
                                maps.mapPages.end());
  released.insert(released.end(), maps.dataPages.begin() + remaining, maps.dataPages.end());
  maps.mapPages.resize(keepMaps);
  maps.dataPages.resize(static_cast<size_t>(remaining));
  if (keepMaps == 0) {
    FCache.erase(file.FirstMapPageNo());
    file.SetFirstMapPageNo(-1);
  } else {
    // The last map page kept gets -1 as its link and zeros where the dropped entries were.
    WriteMaps(maps, keepMaps - 1);
  }
  // Freed last, so that no page is handed out again while the stored chain still names it.
  if (!released.empty()) FFreeSpace.FreePages(released);
}

bool TUserFilePageMapManager::SetFileSize(TDirItem& file, bool zeroFill, int64_t newSize) {
  FLastError = sfsOk;
  const int64_t needed = PageCountForSize(newSize);
  if (file.FirstMapPageNo() == -1) return needed == 0 || AppendPages(file, needed, zeroFill);
  const auto present = static_cast<int64_t>(Maps(file).dataPages.size());
  if (needed < present) DeletePagesFromEOF(file, present - needed);
  if (needed > present) return AppendPages(file, needed - present, zeroFill);
  // A file of size 0 keeps no map.
  if (needed == 0 && file.FirstMapPageNo() != -1) DeletePagesFromEOF(file, 0);
  return true;
}

bool TUserFilePageMapManager::GetPagesForRange(TDirItem& file, bool grow,
                                               std::vector<int32_t>& pages, int64_t count,
                                               int64_t position) {
  pages.clear();
  if (count <= 0 || position < 0) return true;
  const int64_t end = position + count;
  if (grow && end > file.Size()) {
    if (!SetFileSize(file, true, end)) return false;
    // Must come before the Maps call below, which compares the list with this size.
    file.SetSize(end);
  }
  if (file.FirstMapPageNo() == -1) return true;
  const std::vector<int32_t>& data = Maps(file).dataPages;
  const int64_t first = position / FDataSize;
  // With 1000 data bytes per page, 1000 bytes from position 1500 touch pages 1 and 2. A range
  // running past the last page is cut to it, and one starting past it yields no pages.
  const int64_t last = std::min<int64_t>((end - 1) / FDataSize, int64_t(data.size()) - 1);
  for (int64_t k = first; k <= last; ++k) pages.push_back(data[static_cast<size_t>(k)]);
  return true;
}

std::vector<int32_t> TUserFilePageMapManager::TakeAllPages(const TDirItem& file) {
  if (file.FirstMapPageNo() == -1) return {};
  // A copy, as the cache entry is erased on the next line.
  TMaps maps = Maps(file);
  FCache.erase(file.FirstMapPageNo());
  maps.mapPages.insert(maps.mapPages.end(), maps.dataPages.begin(), maps.dataPages.end());
  return maps.mapPages;
}

}  // namespace packages
