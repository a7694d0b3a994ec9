/*
 * Checks how a container hands out its pages and records them in its map pages. Pages come in
 * extents of eight: page 0 stands apart and extent n begins at page 1 + 8n, which is how the
 * expected page numbers below are reached. GetPages takes a count, a hint page, the list to fill
 * and whether whole extents are wanted. The tests compare exact page numbers, since the order of
 * choice is itself the behaviour under test, and reopen the container to see that the stored maps
 * say the same.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <vector>

#include "container_fixture.h"

namespace packages {
namespace {

using Pages = std::vector<int32_t>;

// One PFS byte serves one extent, but one GAM bit does, so the same 4064 bytes reach 4064 extents
// in one map and 4064 * 8 = 32512 in the other.
TEST(FreeSpaceManager, TheGeometryOfTheProgramsContainers) {
  ContainerFixture c;
  EXPECT_EQ(c.space->PFSBytesPerPage(), 4064);
  EXPECT_EQ(c.space->PFSExtents(), 4064);
  EXPECT_EQ(c.space->GAMBytesPerPage(), 4064);
  EXPECT_EQ(c.space->GAMExtents(), 32512);
}

TEST(FreeSpaceManager, TheFirstAllocationMakesExtentZeroWithItsMapPages) {
  ContainerFixture c;
  Pages got;
  ASSERT_TRUE(c.space->GetPages(1, 1, got, false));
  EXPECT_EQ(got, Pages{4});
  // Page 0 and the eight pages of extent 0: the extent is added whole even though one page was
  // asked for.
  EXPECT_EQ(c.pages->PageCount(), 9);
  EXPECT_EQ(c.space->PFSPages(), Pages{1});
  EXPECT_EQ(c.space->GAMPages(), Pages{2});
  EXPECT_TRUE(c.space->IsExtentMixed(0));
  EXPECT_FALSE(c.space->IsExtentFree(0));
  for (int32_t page : {1, 2, 3, 4}) EXPECT_FALSE(c.space->IsPageFree(page)) << page;
  for (int32_t page : {5, 6, 7, 8}) EXPECT_TRUE(c.space->IsPageFree(page)) << page;

  c.Reopen();  // the maps are stored and recounted
  EXPECT_EQ(c.space->MixedExtentCount(), 1);
  EXPECT_EQ(c.space->FreeExtentCount(), 0);
  EXPECT_FALSE(c.space->IsPageFree(4));
  EXPECT_TRUE(c.space->IsPageFree(5));
  ASSERT_TRUE(c.space->GetPages(2, 1, got, false));
  // The list held page 4 before the call; GetPages replaces its content and does not append.
  EXPECT_EQ(got, (Pages{5, 6}));
}

TEST(FreeSpaceManager, WholeExtentsSkipAMixedExtentUnlessTheHintPointsIntoIt) {
  ContainerFixture c;
  Pages got;
  ASSERT_TRUE(c.space->GetPages(1, 1, got, false));
  // The hint 100 lies beyond the file, so it favours nothing. Extent 0 is partly used and passed
  // over, and the request gets all of the new extent 1.
  ASSERT_TRUE(c.space->GetPages(8, 100, got, true));
  EXPECT_EQ(got, (Pages{9, 10, 11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(c.pages->PageCount(), 17);
  ASSERT_TRUE(c.space->GetPages(2, 4, got, true));
  EXPECT_EQ(got.front(), 5) << "the hint extent comes first";
}

TEST(FreeSpaceManager, ANewPFSPageBeginsTheExtentAfterTheLastCoveredOne) {
  // With 544-byte pages one PFS page covers 512 extents (4064 with the program's 4096).
  ContainerFixture c(544, 8);
  ASSERT_EQ(c.space->PFSExtents(), 512);
  Pages got;
  // Pages 4 to 8 use up extent 0; the next call takes 511 * 8 = 4088 pages, extents 1 to 511, and
  // reaches the end of what the first PFS page covers.
  ASSERT_TRUE(c.space->GetPages(5, 1, got, false));
  ASSERT_TRUE(c.space->GetPages(511 * 8, 100000, got, true));
  ASSERT_EQ(c.space->ExtentCount(), 512);
  ASSERT_TRUE(c.space->GetPages(1, 100000, got, false));
  // This is page 4097. The new map page takes it, so the caller's single page is 4098 and the six
  // asked for next are 4099 to 4104.
  const int32_t firstOfExtent512 = 1 + 512 * 8;
  EXPECT_EQ(c.space->PFSPages(), (Pages{1, firstOfExtent512}));
  EXPECT_EQ(got, Pages{firstOfExtent512 + 1});
  EXPECT_TRUE(c.space->IsExtentMixed(512));
  ASSERT_TRUE(c.space->GetPages(6, firstOfExtent512, got, false));
  EXPECT_EQ(got.front(), firstOfExtent512 + 2);
  EXPECT_EQ(got.back(), firstOfExtent512 + 7) << "seven usable pages in all";
  EXPECT_FALSE(c.space->IsExtentMixed(512)) << "its last page is taken";
  c.Reopen();
  EXPECT_EQ(c.space->PFSPages().size(), 2u);
  EXPECT_FALSE(c.space->IsPageFree(firstOfExtent512));
}

TEST(FreeSpaceManager, ReleasingTheLastPagesCutsTheFileButKeepsThePageCount) {
  ContainerFixture c;
  Pages first, last;
  ASSERT_TRUE(c.space->GetPages(5, 1, first, false));
  ASSERT_TRUE(c.space->GetPages(16, 100, last, true));
  const int32_t pageCount = c.pages->PageCount();
  c.space->FreePages(last);
  // Pages 9 to 24 were at the end and are cut off, leaving pages 0 to 8. The page count still
  // includes them, as two free extents that the next request uses before adding any.
  EXPECT_EQ(c.pages->File().GetSize(), 9 * 4096);
  EXPECT_EQ(c.pages->PageCount(), pageCount);
  EXPECT_EQ(c.space->FreeExtentCount(), 2);
  c.Reopen();
  EXPECT_EQ(c.space->FreeExtentCount(), 2);
  Pages again;
  ASSERT_TRUE(c.space->GetPages(8, 100, again, true));
  EXPECT_EQ(again, (Pages{9, 10, 11, 12, 13, 14, 15, 16})) << "a free extent is reused";
}

TEST(FreeSpaceManager, AFreedPageOfAFullExtentIsFoundOnlyThroughItsHint) {
  ContainerFixture c;
  Pages got, more;
  ASSERT_TRUE(c.space->GetPages(8, 100, got, true));  // extent 0 mixed, then extent 1 full
  ASSERT_TRUE(c.space->GetPages(4, 1, more, false));  // fills extent 0
  c.space->FreePages({12});
  EXPECT_TRUE(c.space->IsPageFree(12));
  EXPECT_FALSE(c.space->IsExtentFree(1));
  EXPECT_FALSE(c.space->IsExtentMixed(1));
  // Freeing page 12 made extent 1 neither free nor mixed, so a search by those two marks passes it
  // by. Only a hint inside the extent has its pages looked at.
  ASSERT_TRUE(c.space->GetPages(1, 100, more, false));
  EXPECT_NE(more[0], 12);
  ASSERT_TRUE(c.space->GetPages(1, 12, more, false));
  EXPECT_EQ(more[0], 12);
}

TEST(FreeSpaceManager, AFailedAllocationRollsItsMapBitsBack) {
  ContainerFixture c;
  Pages got;
  ASSERT_TRUE(c.space->GetPages(3, 1, got, false));  // pages 4..6 of extent 0
  const int32_t mixed = c.space->MixedExtentCount();
  const int64_t size = c.pages->File().GetSize();

  // The file may not grow: the next allocation takes 7 and 8, then fails to add an extent.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  // Growing the file past this limit raises SIGXFSZ, which would end the process; with the signal
  // ignored the write fails with an error instead. The limit equals the present size, so writes
  // inside the file still work.
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limit = old;
  limit.rlim_cur = static_cast<rlim_t>(size);
  setrlimit(RLIMIT_FSIZE, &limit);
  const bool grown = c.space->GetPages(10, 1, got, false);
  // Restored before anything is checked, because the limit holds for the whole process.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, SIG_DFL);

  EXPECT_FALSE(grown);
  EXPECT_TRUE(c.space->IsPageFree(7));
  EXPECT_TRUE(c.space->IsPageFree(8));
  EXPECT_EQ(c.space->MixedExtentCount(), mixed);
  EXPECT_EQ(c.space->ExtentCount(), 1);
  EXPECT_EQ(c.pages->PageCount(), 9);
  EXPECT_EQ(c.pages->File().GetSize(), size);
  // The same two pages are handed out again, which proves that the failed call kept nothing.
  ASSERT_TRUE(c.space->GetPages(2, 1, got, false));
  EXPECT_EQ(got, (Pages{7, 8}));
}

}  // namespace
}  // namespace packages
