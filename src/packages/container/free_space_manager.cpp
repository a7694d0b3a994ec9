/*
 * Hands out and takes back the pages of a container by means of bit maps held in memory and
 * written back one map page at a time. The constructor works out how many extents a map page
 * covers, loads the maps and counts free and mixed extents. GetPages runs inside a TTransaction,
 * for which SetBit journals old bytes; it saves the changed map pages before the commit, and
 * leaving earlier rolls the memory state back. FreePages works without a journal. Both clear the
 * change flags first, and the flags then decide which map pages are saved.
 */
#include "packages/container/free_space_manager.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "packages/container/sfs_error.h"

namespace packages {

// What an allocation changed, so that a failed one leaves the maps as they were.
struct TFreeSpaceManager::TUndo {
  // A whole map byte as it was before one SetBit. The same byte can occur several times, once for
  // each change.
  struct TByte {
    uint8_t map;
    size_t index;
    uint8_t old;
  };
  std::vector<TByte> bytes;
  // Lengths and counts from before the allocation. AddExtents only appends to the vectors, so
  // cutting them to the old lengths removes what it added.
  std::array<size_t, 3> mapSizes{};
  size_t pfsPages = 0;
  size_t gamPages = 0;
  int32_t freeExtents = 0;
  int32_t mixedExtents = 0;
  int32_t extentCount = 0;
  int32_t headerPFSPages = 0;
  int32_t headerGAMPages = 0;
};

// Journals every bit change of one allocation and rolls it back unless committed.
class TFreeSpaceManager::TTransaction {
 public:
  // Sizes and counts are copied before the owner gets the pointer that turns journaling on, so the
  // object must exist before the first map change.
  explicit TTransaction(TFreeSpaceManager& owner) : FOwner(owner) {
    for (size_t m = 0; m < 3; ++m) FUndo.mapSizes[m] = owner.FMaps[m].size();
    FUndo.pfsPages = owner.FPFSPages.size();
    FUndo.gamPages = owner.FGAMPages.size();
    FUndo.freeExtents = owner.FFreeExtents;
    FUndo.mixedExtents = owner.FMixedExtents;
    FUndo.extentCount = owner.FExtentCount;
    FUndo.headerPFSPages = owner.FPageFile.PFSPageCount();
    FUndo.headerGAMPages = owner.FPageFile.GAMPageCount();
    owner.FUndo = &FUndo;
  }
  ~TTransaction() {
    // The journal dies with this object, so the pointer goes even after a commit; a later SetBit
    // would otherwise append to a destroyed vector.
    FOwner.FUndo = nullptr;
    if (!FCommitted) FOwner.Rollback(FUndo);
  }
  void Commit() { FCommitted = true; }

 private:
  TFreeSpaceManager& FOwner;
  TUndo FUndo;
  bool FCommitted = false;
};

TFreeSpaceManager::TFreeSpaceManager(TPageFileManager& pageFile)
    : FPageFile(pageFile),
      FPageDataSize(pageFile.PageDataSize()),
      FExtentSize(pageFile.ExtentSize()),
      FPage(pageFile.InitPageRecord()) {
  // With 4080 data bytes and extents of 8 pages there are 32640 bits: FPFSBytes and FPFSExtents
  // are both 4080, FGAMBytes is 4080 and FGAMExtents 32640. One GAM page then spans exactly eight
  // PFS pages. The first trim keeps an extent from being split between two PFS pages.
  const int32_t bits = 8 * FPageDataSize;
  FPFSBytes = (bits - bits % FExtentSize) / 8;
  FPFSExtents = FPFSBytes * 8 / FExtentSize;
  // An extent with more pages than a map page has bits gives 0, which would be a division by zero
  // in the next step.
  if (FPFSExtents < 1)
    throw ESFSError("TSingleFileSystem.LoadHeader - Invalid SFS file, header is corrupted.");
  FGAMBytes = (bits - bits % FPFSExtents) / 8;
  FGAMExtents = FGAMBytes * 8;
  // Page 0 lies outside the extents and a partial extent at the end is not counted: 81 pages with
  // 8-page extents give 10, the single page of a new container gives 0.
  FExtentCount = (pageFile.PageCount() - pageFile.FirstExtentPage()) / FExtentSize;
  FPagesInExtents = int64_t{FExtentCount} * FExtentSize;
  // Each extent needs its bits in the loaded maps, because BitOf answers 0 past their end and the
  // extent would pass for one in use.
  if (int64_t{pageFile.PFSPageCount()} * FPFSExtents < FExtentCount)
    throw ESFSError("TFreeSpaceManager.Create - PFSPageCount * FPageSize < FExtentCount!");
  if (int64_t{pageFile.GAMPageCount()} * FGAMExtents < FExtentCount)
    throw ESFSError("TFreeSpaceManager.Create - GAMPageCount * FPageSize < FExtentCount!");
  LoadPFS();
  LoadGAM();
  // Counting stops at FExtentCount because a map page also holds bits for extents the container
  // does not have yet, and AddExtents creates those as free.
  for (int32_t j = 0; j < FExtentCount; ++j) {
    FFreeExtents += Bit(kGAM, j);
    FMixedExtents += Bit(kSGAM, j);
  }
}

// Bit n is in byte n / 8, lowest bit first: 13 is bit 5 of byte 1. Anything out of range reads as
// 0, so callers can pass it untested.
bool TFreeSpaceManager::BitOf(const std::vector<uint8_t>& bytes, int64_t n) {
  if (n < 0 || static_cast<size_t>(n / 8) >= bytes.size()) return false;
  return (bytes[static_cast<size_t>(n / 8)] >> (n % 8)) & 1;
}

// Out of range changes are ignored. While an allocation runs, existing map bytes must be changed
// through here, or Rollback cannot restore them.
void TFreeSpaceManager::SetBit(TMap map, int64_t n, bool value) {
  auto& bytes = FMaps[map];
  if (n < 0 || static_cast<size_t>(n / 8) >= bytes.size()) return;
  uint8_t& byte = bytes[static_cast<size_t>(n / 8)];
  if (FUndo) FUndo->bytes.push_back({static_cast<uint8_t>(map), static_cast<size_t>(n / 8), byte});
  const auto mask = static_cast<uint8_t>(1u << (n % 8));
  byte = value ? byte | mask : byte & ~mask;
}

// Entries are undone newest first, so for a byte changed several times the oldest value is applied
// last and stays. The maps are cut only afterwards, while entries for appended sections still have
// a place.
void TFreeSpaceManager::Rollback(const TUndo& undo) {
  for (auto it = undo.bytes.rbegin(); it != undo.bytes.rend(); ++it)
    if (it->index < FMaps[it->map].size()) FMaps[it->map][it->index] = it->old;
  for (size_t m = 0; m < 3; ++m) FMaps[m].resize(undo.mapSizes[m]);
  FPFSPages.resize(undo.pfsPages);
  FPFSChanged.resize(undo.pfsPages);
  FGAMPages.resize(undo.gamPages);
  FGAMChanged.resize(undo.gamPages);
  FFreeExtents = undo.freeExtents;
  FMixedExtents = undo.mixedExtents;
  FExtentCount = undo.extentCount;
  FPagesInExtents = int64_t{FExtentCount} * FExtentSize;
  // AddExtents raises these header counts, so they go back too; otherwise they would exceed the
  // map pages listed in FPFSPages and FGAMPages.
  FPageFile.SetPFSPageCount(undo.headerPFSPages);
  FPageFile.SetGAMPageCount(undo.headerGAMPages);
}

// A filled FPFSRemembered is also the sign by which GetPages and TellUnused know an update. In a
// container that has no map pages yet it stays empty, and allocations go on as outside an update.
void TFreeSpaceManager::RememberFreePages() {
  FPFSRemembered = FMaps[kPFS];
  FGAMRemembered = FMaps[kGAM];
}

// Called after the commit, so only pages really handed out are reported. Pages past the end of the
// remembered map read as 0 and are passed over.
void TFreeSpaceManager::TellUnused(const std::vector<int32_t>& pages) {
  if (FPFSRemembered.empty()) return;
  for (int32_t page : pages)
    if (BitOf(FPFSRemembered, int64_t{page} - FPageFile.FirstExtentPage()))
      FPageFile.File().Unused(FPageFile.PageOffset(page), FPageFile.PageSize());
}

// Page 0 becomes relative page -1, which BitOf answers with false.
bool TFreeSpaceManager::IsPageFree(int32_t page) const {
  return Bit(kPFS, int64_t{page} - FPageFile.FirstExtentPage());
}

// With 4080 extents of 8 pages to a PFS page, relative page 40000 belongs to index 1 (40000 /
// 32640).
void TFreeSpaceManager::FlagPFS(int64_t relativePage) {
  const auto k = static_cast<size_t>(relativePage / (int64_t{FPFSExtents} * FExtentSize));
  if (k < FPFSChanged.size()) FPFSChanged[k] = 1;
}

void TFreeSpaceManager::FlagGAM(int64_t extent) {
  const auto m = static_cast<size_t>(extent / FGAMExtents);
  if (m < FGAMChanged.size()) FGAMChanged[m] = 1;
}

// Appends exactly `bytes` bytes, so section k of a map starts at k * bytes, where SaveMapPage
// looks for it. The length must be the one used at saving, as the page check is computed over it.
void TFreeSpaceManager::LoadMapPage(int32_t pageNo, std::vector<uint8_t>& map, int32_t bytes,
                                    const char* message) {
  if (!FPageFile.ReadPage(FPage, pageNo, false, {}, bytes))
    throw ESFSError(message + std::to_string(pageNo));
  map.insert(map.end(), FPage.Data.begin(), FPage.Data.begin() + bytes);
}

void TFreeSpaceManager::LoadPFS() {
  for (int32_t k = 0; k < FPageFile.PFSPageCount(); ++k) {
    // A PFS page is the first page of the range it describes: with 32640 pages to a range the
    // numbers are 1, 32641 and 65281.
    const int64_t pageNo = 1 + int64_t{k} * FPFSExtents * FExtentSize;
    LoadMapPage(static_cast<int32_t>(pageNo), FMaps[kPFS], FPFSBytes,
                "TFreeSpaceManager.LoadPFS - can not load page, pageNo = ");
    FPFSPages.push_back(static_cast<int32_t>(pageNo));
  }
  FPFSChanged.assign(FPFSPages.size(), 0);
}

void TFreeSpaceManager::LoadGAM() {
  for (int32_t m = 0; m < FPageFile.GAMPageCount(); ++m) {
    // The GAM page comes right after the PFS page that opens the range, and the SGAM page right
    // after that: 2 and 3 for the first range.
    const int64_t pageNo = 2 + int64_t{m} * FGAMExtents * FExtentSize;
    LoadMapPage(static_cast<int32_t>(pageNo), FMaps[kGAM], FGAMBytes,
                "TFreeSpaceManager.LoadGAM - can not load page, pageNo = ");
    if (!FPageFile.ReadPage(FPage, static_cast<int32_t>(pageNo + 1), false, {}, FGAMBytes))
      throw ESFSError("TFreeSpaceManager.LoadGAM - can not load SGAM page, pageNo = " +
                      std::to_string(pageNo));
    FMaps[kSGAM].insert(FMaps[kSGAM].end(), FPage.Data.begin(), FPage.Data.begin() + FGAMBytes);
    FGAMPages.push_back(static_cast<int32_t>(pageNo));
  }
  FGAMChanged.assign(FGAMPages.size(), 0);
}

// FPage also serves the loads, so its header fields are set anew. With pcNone the maps are stored
// as they are and can be loaded without a key.
void TFreeSpaceManager::SaveMapPage(int32_t pageNo, uint8_t type, const std::vector<uint8_t>& map,
                                    size_t index, int32_t bytes, const char* message) {
  FPage.NextPage = -1;
  FPage.PageType = type;
  FPage.Cipher = pcNone;
  FPage.CheckKind = ckXor;
  std::fill(FPage.Data.begin(), FPage.Data.end(), 0);
  std::memcpy(FPage.Data.data(), map.data() + index * static_cast<size_t>(bytes),
              static_cast<size_t>(bytes));
  if (!FPageFile.WritePage(FPage, pageNo, {}, bytes))
    throw ESFSError(message + std::to_string(pageNo));
}

void TFreeSpaceManager::SavePFS() {
  for (size_t k = 0; k < FPFSPages.size(); ++k) {
    if (!FPFSChanged[k]) continue;
    SaveMapPage(FPFSPages[k], ptPFS, FMaps[kPFS], k, FPFSBytes,
                "TFreeSpaceManager.SavePFS - can not save page, pageNo = ");
    FPFSChanged[k] = 0;
  }
}

// One flag stands for a GAM page and its SGAM page, so the two are written as a pair even when one
// of them is unchanged.
void TFreeSpaceManager::SaveGAM() {
  for (size_t m = 0; m < FGAMPages.size(); ++m) {
    if (!FGAMChanged[m]) continue;
    SaveMapPage(FGAMPages[m], ptGAM, FMaps[kGAM], m, FGAMBytes,
                "TFreeSpaceManager.SaveGAM - can not save page, pageNo = ");
    SaveMapPage(FGAMPages[m] + 1, ptSGAM, FMaps[kSGAM], m, FGAMBytes,
                "TFreeSpaceManager.SaveGAM - can not save SGAM page, pageNo = ");
    FGAMChanged[m] = 0;
  }
}

// Takes free pages in ascending order and changes the extent's state only at its first and last
// page. With 8-page extents, a free extent 2 asked for 3 pages gives relative pages 16 to 18 and
// becomes mixed. Eligibility is not tested, since the hint's extent comes here in whatever state
// it is.
void TFreeSpaceManager::TakeFromExtent(int32_t extent, size_t wanted, std::vector<int32_t>& pages,
                                       bool wholeExtents) {
  const int64_t first = int64_t{extent} * FExtentSize;
  const int64_t last = first + FExtentSize - 1;
  for (int64_t s = first; s <= last && pages.size() < wanted; ++s) {
    if (!Bit(kPFS, s)) continue;
    SetBit(kPFS, s, false);
    pages.push_back(static_cast<int32_t>(s + FPageFile.FirstExtentPage()));
    FlagPFS(s);
    if (s == first) {
      // Both bits are read before they are cleared below, so only an extent still marked free
      // lowers the count.
      if (FFreeExtents > 0 && Bit(kGAM, extent) && !Bit(kSGAM, extent)) --FFreeExtents;
      SetBit(kGAM, extent, false);
      if (wholeExtents) {
        // With both bits 0 NextEligible passes the extent over, so pages left in it are reached
        // only through a hint.
        SetBit(kSGAM, extent, false);
      } else {
        // Counted once: an extent that is already mixed stays one mixed extent.
        if (!Bit(kSGAM, extent)) ++FMixedExtents;
        SetBit(kSGAM, extent, true);
      }
      FlagGAM(extent);
    }
    // Pages go in ascending order, so once the last one is taken no free page is left before it
    // and the extent leaves both maps.
    if (s == last) {
      if (Bit(kSGAM, extent)) --FMixedExtents;
      SetBit(kGAM, extent, false);
      SetBit(kSGAM, extent, false);
      FlagGAM(extent);
    }
  }
}

// This can skip free pages in the middle of an extent, so unlike TakeFromExtent it settles the
// extent's state once, after the loop, by whether a free page was left.
void TFreeSpaceManager::TakeRemembered(int32_t extent, size_t wanted, std::vector<int32_t>& pages,
                                       bool wholeExtents) {
  const int64_t first = int64_t{extent} * FExtentSize;
  const size_t before = pages.size();
  bool anyFree = false;
  for (int64_t s = first; s < first + FExtentSize; ++s) {
    if (!Bit(kPFS, s)) continue;
    // A page freed since the update began is not taken, but it still counts as free when the new
    // state is decided.
    if (pages.size() == wanted || !BitOf(FPFSRemembered, s)) {
      anyFree = true;
      continue;
    }
    SetBit(kPFS, s, false);
    pages.push_back(static_cast<int32_t>(s + FPageFile.FirstExtentPage()));
    FlagPFS(s);
  }
  // With nothing taken, bits and counts stay, so a scan may pass over an extent freed during the
  // update without altering it.
  if (pages.size() == before) return;
  const bool wasFree = Bit(kGAM, extent);
  const bool wasMixed = Bit(kSGAM, extent);
  // An extent taken for whole extents belongs to its owner even with pages left.
  const bool mixed = anyFree && !wholeExtents;
  if (wasFree && !wasMixed && FFreeExtents > 0) --FFreeExtents;
  // A free extent partly taken adds 1, a mixed one now full takes 1 away, and a mixed one with
  // pages left changes nothing.
  FMixedExtents += static_cast<int32_t>(mixed) - static_cast<int32_t>(wasMixed);
  SetBit(kGAM, extent, false);
  SetBit(kSGAM, extent, mixed);
  FlagGAM(extent);
}

bool TFreeSpaceManager::Eligible(int32_t extent, bool wholeExtents) const {
  return Bit(kGAM, extent) || (!wholeExtents && Bit(kSGAM, extent));
}

// Started from 5, it tests extents 5 to 7 singly and can skip whole bytes from 8 on. A skip may
// overshoot FExtentCount, which is returned all the same.
int32_t TFreeSpaceManager::NextEligible(int32_t from, bool wholeExtents) const {
  const auto& gam = FMaps[kGAM];
  const auto& sgam = FMaps[kSGAM];
  int32_t j = std::max(from, 0);
  while (j < FExtentCount) {
    // Eight extents of a byte with no free one are passed at once: a large container has
    // thousands, and an allocation comes for every page run of every file stored.
    const auto byte = static_cast<size_t>(j / 8);
    if (j % 8 == 0 && byte < gam.size() && gam[byte] == 0 &&
        (wholeExtents || byte >= sgam.size() || sgam[byte] == 0)) {
      j += 8;
      continue;
    }
    if (Eligible(j, wholeExtents)) return j;
    ++j;
  }
  return FExtentCount;
}

// Prepares maps and counts for enough new extents to give `missing` pages and returns their
// number; GetPages grows the file afterwards. For 10 pages in an empty container with 8-page
// extents, extent 0 holds three map pages and gives 5, extent 1 gives 8, so the result is 2. With
// wholeExtents extent 0 gives nothing and the result is 3.
int32_t TFreeSpaceManager::AddExtents(int32_t missing, bool wholeExtents) {
  int64_t gained = 0;
  int32_t appended = 0;
  while (gained < missing) {
    const int64_t i = int64_t{FExtentCount} + appended;
    const bool needPFS = i == int64_t{FPFSExtents} * static_cast<int64_t>(FPFSPages.size());
    const bool needGAM = i == int64_t{FGAMExtents} * static_cast<int64_t>(FGAMPages.size());
    if (!needPFS && !needGAM) {
      // The bits of this extent were set to free when its map page was made, so only the count
      // changes.
      ++FFreeExtents;
      gained += FExtentSize;
      ++appended;
      continue;
    }
    const int64_t firstPage = i * FExtentSize;  // relative
    FPFSPages.push_back(FPFSPages.empty() ? 1 : FPFSPages.back() + FPFSExtents * FExtentSize);
    FPFSChanged.push_back(1);
    FMaps[kPFS].insert(FMaps[kPFS].end(), static_cast<size_t>(FPFSBytes), 0xFF);
    // Set before GetPages calls AddPages, whose SaveHeader then stores it together with the new
    // page count.
    FPageFile.SetPFSPageCount(static_cast<int32_t>(FPFSPages.size()));
    SetBit(kPFS, firstPage, false);
    int32_t mapPages = 1;
    if (needGAM) {
      FGAMPages.push_back(FGAMPages.empty() ? 2 : FGAMPages.back() + FGAMExtents * FExtentSize);
      FGAMChanged.push_back(1);
      FMaps[kGAM].insert(FMaps[kGAM].end(), static_cast<size_t>(FGAMBytes), 0xFF);
      FMaps[kSGAM].insert(FMaps[kSGAM].end(), static_cast<size_t>(FGAMBytes), 0x00);
      FPageFile.SetGAMPageCount(static_cast<int32_t>(FGAMPages.size()));
      SetBit(kPFS, firstPage + 1, false);
      SetBit(kPFS, firstPage + 2, false);
      mapPages = 3;
    }
    // Three map pages fit in one extent of 8 pages, but span two extents of 2 pages, of which the
    // second is mixed and has 1 page to give.
    const int32_t spanned = (mapPages + FExtentSize - 1) / FExtentSize;
    for (int32_t k = 0; k < spanned; ++k) {
      const int64_t extent = i + k;
      SetBit(kGAM, extent, false);
      const bool mixed = k == spanned - 1 && mapPages % FExtentSize != 0;
      SetBit(kSGAM, extent, mixed);
      if (mixed) {
        ++FMixedExtents;
        if (!wholeExtents) gained += FExtentSize - mapPages % FExtentSize;
      }
      FlagGAM(extent);
    }
    appended += spanned;
  }
  FExtentCount += appended;
  FPagesInExtents = int64_t{FExtentCount} * FExtentSize;
  return appended;
}

// Tries the hint's extent, then extents already in the maps, then new ones. Leaving before Commit,
// by a false result or a throw, restores maps and counts through the transaction, but `pages`
// keeps what was gathered so far.
bool TFreeSpaceManager::GetPages(int32_t count, int32_t hintPage, std::vector<int32_t>& pages,
                                 bool wholeExtents) {
  pages.clear();
  std::fill(FPFSChanged.begin(), FPFSChanged.end(), 0);
  std::fill(FGAMChanged.begin(), FGAMChanged.end(), 0);
  if (count <= 0) return true;
  TTransaction transaction(*this);
  const auto wanted = static_cast<size_t>(count);

  // Under an update only pages free since it began are taken, and then new ones at the end:
  // writing them needs no journaling. What the update frees serves the next one, so a save
  // reuses what the one before it freed.
  const bool update = !FPFSRemembered.empty();
  // Hint 20 with 8-page extents gives extent 2, which holds pages 17 to 24. A hint past the last
  // extent is dropped and the search starts at 0.
  int32_t j = (hintPage - 1) / FExtentSize;
  if (j >= 0 && j < FExtentCount && update)
    TakeRemembered(j, wanted, pages, wholeExtents);
  else if (j >= 0 && j < FExtentCount)
    TakeFromExtent(j, wanted, pages, wholeExtents);
  else
    j = 0;
  if (update) {
    for (j = NextEligible(0, wholeExtents); j < FExtentCount && pages.size() < wanted;
         j = NextEligible(j + 1, wholeExtents))
      TakeRemembered(j, wanted, pages, wholeExtents);
  } else if (FFreeExtents > 0 || (!wholeExtents && FMixedExtents > 0)) {
    for (j = NextEligible(0, wholeExtents); j < FExtentCount && pages.size() < wanted;
         j = NextEligible(j + 1, wholeExtents))
      TakeFromExtent(j, wanted, pages, wholeExtents);
  }

  if (pages.size() < wanted) {
    const int32_t appended = AddExtents(static_cast<int32_t>(wanted - pages.size()), wholeExtents);
    if (appended == 0)
      throw ESFSError("TFreeSpaceManager.GetPages - AddExtents does not append any extents.");
    if (!FPageFile.AddPages(FExtentSize * appended)) return false;
    // If a scan came up short, j is the former extent count and only appended extents are visited.
    // Under an update this keeps pages freed since its start out of reach.
    for (; j < FExtentCount && pages.size() < wanted; ++j)
      if (Eligible(j, wholeExtents)) TakeFromExtent(j, wanted, pages, wholeExtents);
    if (pages.size() < wanted)
      throw ESFSError("TFreeSpaceManager.GetPages - AddExtents appends too small pages.");
  }
  // `pages` holds at least one number here, as max_element needs. Pages count from 0, so the
  // highest must lie below PageCount().
  const int32_t highest = *std::max_element(pages.begin(), pages.end());
  if (highest >= FPageFile.PageCount() && !FPageFile.AddPages(highest - FPageFile.PageCount() + 1))
    return false;
  SaveGAM();
  SavePFS();
  // Commits only after both saves, so a throw from SaveMapPage still rolls the maps in memory
  // back.
  transaction.Commit();
  TellUnused(pages);
  return true;
}

// Searches from the top for the highest 0 bit and skips bytes that are entirely free. If byte 2 is
// the first other one and holds 0xF7, bit 3 is clear: relative page 19, so page 20.
int32_t TFreeSpaceManager::LastUsedPage() const {
  const auto& pfs = FMaps[kPFS];
  for (size_t byte = pfs.size(); byte-- > 0;) {
    if (pfs[byte] == 0xFF) continue;
    for (int bit = 7; bit >= 0; --bit)
      if (!((pfs[byte] >> bit) & 1))
        return static_cast<int32_t>(byte * 8 + static_cast<size_t>(bit)) +
               FPageFile.FirstExtentPage();
  }
  return 0;
}

// The caller must not pass an extent already free, because FFreeExtents rises on every call. The
// mixed bit is read before it is cleared.
void TFreeSpaceManager::MarkExtentFree(int32_t extent) {
  if (Bit(kSGAM, extent)) --FMixedExtents;
  SetBit(kGAM, extent, true);
  SetBit(kSGAM, extent, false);
  ++FFreeExtents;
  FlagGAM(extent);
}

void TFreeSpaceManager::FreePages(const std::vector<int32_t>& pages) {
  std::fill(FPFSChanged.begin(), FPFSChanged.end(), 0);
  std::fill(FGAMChanged.begin(), FGAMChanged.end(), 0);
  // Must be taken before any bit changes: it is the start for `bound` and later shows whether the
  // end of the file became free.
  const int32_t lastUsed = LastUsedPage();
  std::vector<int32_t> sorted = pages;
  std::sort(sorted.begin(), sorted.end(), std::greater<>());
  int32_t bound = lastUsed;
  std::set<int32_t> extents;
  for (int32_t page : sorted) {
    // Going from the highest page down, `bound` follows the freed pages at the end: with last used
    // page 20, freeing 20, 19 and 12 moves it to 19, then 18, and 12 leaves it there.
    if (page >= bound) bound = page - 1;
    const int64_t relative = int64_t{page} - FPageFile.FirstExtentPage();
    // Numbers outside the extents, such as page 0, are passed over without an error.
    if (page >= FPageFile.PageCount() || relative < 0 || relative >= FPagesInExtents) continue;
    SetBit(kPFS, relative, true);
    extents.insert(static_cast<int32_t>(relative / FExtentSize));
    FlagPFS(relative);
  }
  for (int32_t extent : extents) {
    bool allFree = true;
    for (int32_t k = 0; k < FExtentSize && allFree; ++k)
      allFree = Bit(kPFS, int64_t{extent} * FExtentSize + k);
    // An extent already marked free, as when a page is freed twice, must not be counted again.
    if (allFree && !Bit(kGAM, extent)) MarkExtentFree(extent);
  }
  SaveGAM();
  SavePFS();
  // Pages 0 to `bound` take bound + 1 page sizes. The page count and FExtentCount stay as they
  // are, so pages cut off here can still be handed out later.
  const int64_t end = (int64_t{bound} + 1) * FPageFile.PageSize();
  // Under a journal the freed end stays, for the update's next pages: cutting it would make its
  // old bytes, which the journal must keep, be written out at once.
  if (bound < lastUsed && end < FPageFile.File().GetSize() && !FPageFile.File().Journaled())
    FPageFile.File().SetSize(end);
}

}  // namespace packages
