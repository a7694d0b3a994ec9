/*
 * Exercises changing the number of pages of an album, where the count means editable halves and
 * not page objects. Albums are built from short page codes, resized through the document or
 * directly through the last page, and compared as strings of kinds and numbers. Growth copies a
 * neighbouring page, placed before a hidden end half or a back cover and after an editable end
 * page. The flags for automatic update and rebuilding must be back in their former state
 * afterwards, also when an error is raised.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/interaction/progress_gauge.h"
#include "album/shapes/bitmap_shape.h"

namespace album {
namespace {

using albumtest::AddPages;
using albumtest::Kinds;
using albumtest::Numbers;

class TCountingGauge : public IProgressGauge {
 public:
  void StepBy(int delta) override { Position += delta; }
  int Position = 0;
};

class PageCount : public albumtest::AlbumTest {
 protected:
  // Looks the page up again on each call, so after a resize it gives the new end page, while a
  // reference taken earlier still means the old one. The document must have at least one page.
  TPage& Last() { return *Document().GetPage(Document().GetPageCount() - 1); }
  int FramesOn(int page) {
    int count = 0;
    TPage& p = *Document().GetPage(page);
    // typeid matches the exact class, so shapes derived from TBitmapShape are left out;
    // VirtualImagesOn uses dynamic_cast and does accept them.
    for (int i = 0; i < p.GetShapeCount(); ++i)
      count += typeid(*p.GetShapes(i)) == typeid(TBitmapShape) ? 1 : 0;
    return count;
  }
  int VirtualImagesOn(int page) {
    int count = 0;
    TPage& p = *Document().GetPage(page);
    for (int i = 0; i < p.GetShapeCount(); ++i) {
      auto* frame = dynamic_cast<TBitmapShape*>(p.GetShapes(i));
      count += frame && frame->IsVirtualImage() ? 1 : 0;
    }
    return count;
  }
};

TEST_F(PageCount, GrowsBeforeAHiddenEndHalfWithTheLayoutOfThePageBefore) {
  AddPages(Document(), {"DC", "NE", "EE", "EN"});
  // The frame marks page 2, so that its copies can be recognised by their content.
  Document().GetPage(2)->AddShape(std::make_unique<TBitmapShape>());
  TCountingGauge gauge;
  // The album starts with 1 + 2 + 1 = 4 editable halves, so reaching 10 takes three more spreads
  // of two. They go in before the end page, which moves from index 3 to 6. The result is false
  // because no cover changed its size.
  EXPECT_FALSE(Document().SetPageCount(10, &gauge, false));
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|EE|EE|EE|EN");
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 3|4 5|6 7|8 9|10 0");
  EXPECT_EQ(Document().GetEditablePageCount(), 10);
  for (int page : {3, 4, 5}) EXPECT_EQ(FramesOn(page), 1) << "page " << page;
  // The end page moved without taking over the frame.
  EXPECT_EQ(FramesOn(6), 0);
  EXPECT_EQ(gauge.Position, 4);
  EXPECT_FALSE(Document().PagesRebuilding());
}

TEST_F(PageCount, GrowsAfterAnEditableEndPageWhichHandsOnItsVirtualCovers) {
  AddPages(Document(), {"DC", "EE", "EE"});
  TPage& end = Last();
  // Both marks of a virtual cover, the flag on the right half and the virtual image, sit on the
  // end page and must move to whichever page ends the album.
  end.GetLogicPage(1).SetVirtualCover(true);
  auto frame = std::make_unique<TBitmapShape>();
  frame->SetVirtualImage(true);
  end.AddShape(std::move(frame));
  // From 4 to 6 editable halves is one spread, appended as page 3; page 2 is now the former end.
  Document().SetPageCount(6, nullptr, false);
  EXPECT_EQ(Kinds(Document()), "DC|EE|EE|EE");
  EXPECT_FALSE(Document().GetPage(2)->GetLogicPage(1).GetVirtualCover());
  EXPECT_TRUE(Last().GetLogicPage(1).GetVirtualCover());
  EXPECT_EQ(VirtualImagesOn(2), 0) << "the virtual image left the former end page";
  EXPECT_EQ(VirtualImagesOn(3), 1);
}

// An album of 20 x 20 cm has spreads of 40 x 20 cm: the document's default size is the page's.
TEST_F(PageCount, NewSpreadsTakeTheSizeOfThePageTheyCopy) {
  struct TCase {
    const char* name;
    std::vector<std::string> pages;
  };
  const std::vector<TCase> cases = {
      {"appended after an editable end page", {"SC", "EE", "EE"}},
      {"inserted before a hidden end half", {"DC", "NE", "EE", "EN"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    Document().SetDefaultPageWidth(200);
    Document().SetDefaultPageHeight(200);
    AddPages(Document(), c.pages);
    // Widens every page but the cover to 400 while the default stays 200, so a new spread made
    // from the default instead of its neighbour would show up below.
    for (int k = 1; k < Document().GetPageCount(); ++k) Document().GetPage(k)->SetPageWidth(400);
    // Both albums start with 4 editable halves, so four spreads are added in each case.
    Document().SetPageCount(12, nullptr, false);
    EXPECT_EQ(Document().GetEditablePageCount(), 12);
    for (int k = 1; k < Document().GetPageCount(); ++k) {
      const TPage& page = *Document().GetPage(k);
      EXPECT_FLOAT_EQ(page.GetPageWidth(), 400) << "page " << k;
      EXPECT_FLOAT_EQ(page.GetPageHeight(), 200) << "page " << k;
      EXPECT_FLOAT_EQ(page.GetLogicPage(1).Left(), 200) << "page " << k << ": halves side by side";
    }
  }
}

TEST_F(PageCount, ShrinksByOnePage) {
  struct TCase {
    const char* name;
    std::vector<std::string> pages;
    int count;
    const char* kinds;
  };
  // In the last case a spread could only take two halves away at once: 4 - 2 would fall below the
  // 3 asked for, so the album keeps its 4.
  const std::vector<TCase> cases = {
      {"spreads before a hidden end half", {"DC", "NE", "EE", "EE", "EN"}, 4, "DC|NE|EE|EN"},
      {"single pages", {"SC", "P", "P", "P"}, 2, "SC|P|P"},
      {"one logical page less on spreads", {"DC", "NE", "EE", "EN"}, 3, "DC|NE|EE|EN"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    AddPages(Document(), c.pages);
    // Standing on the last page makes the current index point past the end unless shrinking
    // corrects it.
    Document().SetCurrentPage(Document().GetPageCount() - 1);
    Document().SetPageCount(c.count, nullptr, false);
    EXPECT_EQ(Kinds(Document()), c.kinds);
    EXPECT_LT(Document().GetCurrentPageIndex(), Document().GetPageCount());
  }
}

// Pages go in or out between the ends: a back cover stays last, and the hidden half of the
// first page (the inside of the front cover) neither opens nor moves, so the count is reached.
TEST_F(PageCount, TheEndsOfTheAlbumStayWhereTheyAre) {
  struct TCase {
    const char* name;
    std::vector<std::string> pages;
    int count;
    const char* kinds;
  };
  // Here the count is reached exactly. In "shrinking spreads to the least", 1 + 2 + 1 = 4 halves
  // lose the middle spread and leave 1 + 1 = 2.
  const std::vector<TCase> cases = {
      {"growing before a back cover", {"SC", "P", "P", "SC"}, 5, "SC|P|P|P|P|P|SC"},
      {"shrinking before a back cover", {"SC", "P", "P", "SC"}, 1, "SC|P|SC"},
      {"shrinking spreads to the least", {"DC", "NE", "EE", "EN"}, 2, "DC|NE|EN"},
      {"growing from the least spreads", {"DC", "NE", "EN"}, 4, "DC|NE|EE|EN"},
      {"shrinking onto the first spread", {"DC", "NE", "EE"}, 1, "DC|NE"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    NewDocument();
    AddPages(Document(), c.pages);
    Document().SetPageCount(c.count, nullptr, false);
    EXPECT_EQ(Kinds(Document()), c.kinds);
    EXPECT_EQ(Document().GetEditablePageCount(), c.count);
  }
}

TEST_F(PageCount, ShrinkingNeverReachesTheCoverOrAPageBeforeTheFirst) {
  AddPages(Document(), {"SC", "P", "P"});
  // Calls the page's method directly, so a negative count arrives there as it is; one page still
  // remains behind the cover.
  Last().SetAlbumPageCount(-3, nullptr, false);
  EXPECT_EQ(Kinds(Document()), "SC|P");
  NewDocument();
  AddPages(Document(), {"DC", "NE", "EN"});
  // With a hidden half at both ends the least album has two editable halves, so 0 leaves
  // everything in place.
  Last().SetAlbumPageCount(0, nullptr, false);
  EXPECT_EQ(Kinds(Document()), "DC|NE|EN");
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 0");
}

TEST_F(PageCount, TheSameCountChangesNothing) {
  AddPages(Document(), {"DC", "NE", "EN"});
  Document().SetAutoPageUpdate(true);
  // The album already has two editable halves, one on each spread.
  Document().SetPageCount(2, nullptr, false);
  EXPECT_EQ(Kinds(Document()), "DC|NE|EN");
  EXPECT_TRUE(Document().AutoPageUpdate());
  EXPECT_FALSE(Document().PagesRebuilding());
}

TEST_F(PageCount, ZeroMeansOnePage) {
  AddPages(Document(), {"P", "P", "P"});
  Document().SetPageCount(0, nullptr, false);
  EXPECT_EQ(Kinds(Document()), "P");
}

TEST_F(PageCount, MisuseRaisesTheTextsAndRestoresTheSwitches) {
  AddPages(Document(), {"DC", "EN"});
  Document().SetAutoPageUpdate(true);
  struct TCase {
    const char* name;
    int page;
    const char* text;
  };
  // In the second case the end page follows the cover directly, so there is no spread between them
  // to copy.
  const std::vector<TCase> cases = {
      {"not the last page", 0, "aquest mètode l´has de cridar amb l´ultima pagina"},
      {"no page before the end page", 1, "addendpage:doc.pagecount>2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      Document().GetPage(c.page)->SetAlbumPageCount(5, nullptr, false);
      // ADD_FAILURE does not leave the test, so the switches are still checked and the next case
      // still runs.
      ADD_FAILURE() << "no error";
    } catch (const EAlbumError& error) {
      EXPECT_EQ(std::string(error.what()), c.text);
    }
    // The error is thrown out of the middle of the operation, yet automatic update must be on
    // again and the rebuilding flag off.
    EXPECT_TRUE(Document().AutoPageUpdate());
    EXPECT_FALSE(Document().PagesRebuilding());
  }
}

TEST_F(PageCount, TheDoubleCoverWidensWithThePageCount) {
  AddPages(Document(), {"DC", "NE", "EN"});
  Document().SetCoverGrowth(2, 1.5f, 600);
  // The result is true when the cover changed its size. The expected width of 606 equals 600 + (6
  // - 2) * 1.5; the height stays the same.
  EXPECT_TRUE(Document().SetPageCount(6, nullptr, false));
  EXPECT_FLOAT_EQ(Document().GetPage(0)->DocWidth(), 606);
  EXPECT_FLOAT_EQ(Document().GetPage(0)->DocHeight(), 300);
  NewDocument();
  AddPages(Document(), {"SC", "P", "P"});
  Document().SetCoverGrowth(2, 1.5f, 600);
  EXPECT_FALSE(Document().SetPageCount(4, nullptr, false)) << "a single cover does not grow";
}

}  // namespace
}  // namespace album
