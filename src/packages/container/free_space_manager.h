#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "packages/container/page_file_manager.h"

namespace packages {

// The free-space maps of a container, all held in memory: PFS (one bit per page, 1 = free),
// GAM (one bit per extent, 1 = entirely free) and SGAM (one bit per extent, 1 = in use with free
// pages). Hands out pages near a hint, grows the container by whole extents, takes pages back.
class TFreeSpaceManager {
 public:
  // Computes the geometry from the header, checks it and loads every map page.
  explicit TFreeSpaceManager(TPageFileManager& pageFile);

  // Fills `pages` with `count` page numbers in the order found, marks them used and saves the
  // changed map pages. False when the container cannot grow; the maps are then as before.
  bool GetPages(int32_t count, int32_t hintPage, std::vector<int32_t>& pages, bool wholeExtents);
  // Marks the pages free, frees extents that became entirely free, saves the changed map pages
  // and cuts the end of the file back to the highest page still in use.
  void FreePages(const std::vector<int32_t>& pages);
  // For an update of the file under its journal: from here on, allocations take extents free
  // both now and then first, and tell the file which pages they hand out were free now, whose
  // old bytes a rollback does not need.
  void RememberFreePages();
  // The highest page in use, 0 when none.
  int32_t LastUsedPage() const;

  bool IsPageFree(int32_t page) const;
  bool IsExtentFree(int32_t extent) const { return Bit(kGAM, extent); }
  bool IsExtentMixed(int32_t extent) const { return Bit(kSGAM, extent); }
  int32_t FreeExtentCount() const { return FFreeExtents; }
  int32_t MixedExtentCount() const { return FMixedExtents; }
  int32_t ExtentCount() const { return FExtentCount; }
  int32_t ExtentSize() const { return FExtentSize; }
  int32_t PFSBytesPerPage() const { return FPFSBytes; }
  int32_t PFSExtents() const { return FPFSExtents; }
  int32_t GAMBytesPerPage() const { return FGAMBytes; }
  int32_t GAMExtents() const { return FGAMExtents; }
  const std::vector<int32_t>& PFSPages() const { return FPFSPages; }
  const std::vector<int32_t>& GAMPages() const { return FGAMPages; }

 private:
  enum TMap { kPFS = 0, kGAM = 1, kSGAM = 2 };
  struct TUndo;
  class TTransaction;

  static bool BitOf(const std::vector<uint8_t>& bytes, int64_t n);
  bool Bit(TMap map, int64_t n) const { return BitOf(FMaps[map], n); }
  void SetBit(TMap map, int64_t n, bool value);
  void FlagPFS(int64_t relativePage);
  void FlagGAM(int64_t extent);
  void LoadPFS();
  void LoadGAM();
  void SavePFS();
  void SaveGAM();
  void SaveMapPage(int32_t pageNo, uint8_t type, const std::vector<uint8_t>& map, size_t index,
                   int32_t bytes, const char* message);
  void LoadMapPage(int32_t pageNo, std::vector<uint8_t>& map, int32_t bytes, const char* message);
  int32_t AddExtents(int32_t missing, bool wholeExtents);
  void TakeFromExtent(int32_t extent, size_t wanted, std::vector<int32_t>& pages,
                      bool wholeExtents);
  // Takes the extent's pages that were free at RememberFreePages.
  void TakeRemembered(int32_t extent, size_t wanted, std::vector<int32_t>& pages,
                      bool wholeExtents);
  void MarkExtentFree(int32_t extent);
  bool Eligible(int32_t extent, bool wholeExtents) const;
  // The first eligible extent from that one on; ExtentCount() when none.
  int32_t NextEligible(int32_t from, bool wholeExtents) const;
  void Rollback(const TUndo& undo);
  void TellUnused(const std::vector<int32_t>& pages);

  TPageFileManager& FPageFile;
  std::array<std::vector<uint8_t>, 3> FMaps;
  std::vector<uint8_t> FPFSRemembered;  // the page and extent maps at RememberFreePages
  std::vector<uint8_t> FGAMRemembered;
  std::vector<int32_t> FPFSPages;
  std::vector<int32_t> FGAMPages;
  std::vector<uint8_t> FPFSChanged;
  std::vector<uint8_t> FGAMChanged;
  int32_t FPageDataSize;
  int32_t FGAMBytes = 0;
  int32_t FGAMExtents = 0;
  int32_t FPFSExtents = 0;
  int32_t FPFSBytes = 0;
  int32_t FExtentSize;
  int32_t FFreeExtents = 0;
  int32_t FMixedExtents = 0;
  int32_t FExtentCount = 0;
  int64_t FPagesInExtents = 0;
  TUndo* FUndo = nullptr;  // the journal of the allocation in progress
  TPageRecord FPage;
};

}  // namespace packages
