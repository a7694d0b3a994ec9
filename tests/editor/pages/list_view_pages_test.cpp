/*
 * Checks a list of page thumbnails: which moves it allows, how a drag runs and how its pictures
 * follow the album. Describe() builds an album and binds pages_ to it; the pictures then come from
 * rendering, from stored files or from another list. A drag needs Click() to focus a page and
 * StartDrag() before DragOver() or Drop() can act on it. Later changes of single pages arrive
 * through PageThumbnailChanged().
 */
#include "editor/pages/list_view_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "album/document/logic_page.h"
#include "editor/pages/page_list_error.h"
#include "foundation/images/image_files.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

class ListViewPagesTest : public albumtest::AlbumTest {
 protected:
  // An editor's album (page rules on) of the described pages; "V" marks a spread whose left
  // half is a virtual cover.
  void Describe(const std::vector<std::string>& kinds) {
    Document().SetUseCopyPasteManager(false);
    // "V" is not passed to AddPages(): the page is added as "EE", and its left half is then marked
    // through the last index.
    for (const std::string& kind : kinds) {
      albumtest::AddPages(Document(), {kind == "V" ? "EE" : kind});
      if (kind == "V")
        Document().GetPage(Document().GetPageCount() - 1)->GetLogicPage(0).SetVirtualCover(true);
    }
    pages_.SetDocument(&Document());
  }

  TListViewPages pages_;
};

TEST_F(ListViewPagesTest, CanMovePageFollowsThePageRules) {
  // Under the page rules neither page may be the cover at index 0 or have a locked or virtual
  // cover half. A target of -1 is not known yet, so just the source is judged. Unrestricted moves
  // need no more than valid indexes: 0 to 3 fails with three pages.
  struct Case {
    const char* name;
    std::vector<std::string> album;
    bool unrestricted;
    int from, to;
    bool allowed;
  };
  const std::vector<Case> cases = {
      {"inner page to inner page", {"DC", "EE", "EE", "EE"}, false, 1, 3, true},
      {"inner page before a target is known", {"DC", "EE", "EE"}, false, 2, -1, true},
      {"the cover itself", {"DC", "EE", "EE"}, false, 0, 2, false},
      {"onto the cover", {"DC", "EE", "EE"}, false, 2, 0, false},
      {"no source", {"DC", "EE", "EE"}, false, -1, 2, false},
      {"beyond the last page", {"DC", "EE", "EE"}, false, 1, 3, false},
      {"source with a locked half", {"DC", "NE", "EE"}, false, 1, 2, false},
      {"source with a locked half, no target", {"DC", "EN", "EE"}, false, 1, -1, false},
      {"target with a locked half", {"DC", "EE", "EN"}, false, 1, 2, false},
      {"source with a virtual cover half", {"DC", "V", "EE"}, false, 1, 2, false},
      {"target with a virtual cover half", {"DC", "EE", "V"}, false, 1, 2, false},
      {"single cover and single pages", {"SC", "P", "P"}, false, 2, 1, true},
      {"unrestricted: the cover", {"DC", "EE", "EE"}, true, 0, 2, true},
      {"unrestricted: onto the cover", {"DC", "NE", "EE"}, true, 1, 0, true},
      {"unrestricted: no source", {"DC", "EE", "EE"}, true, -1, 1, false},
      {"unrestricted: beyond the last page", {"DC", "EE", "EE"}, true, 0, 3, false},
  };
  for (const Case& c : cases) {
    NewDocument();
    pages_.SetDocument(nullptr);
    Describe(c.album);
    // Set after Describe(), which always turns the page rules on.
    Document().SetUseCopyPasteManager(c.unrestricted);
    EXPECT_EQ(pages_.CanMovePage(c.from, c.to), c.allowed) << c.name;
  }
}

TEST_F(ListViewPagesTest, DragOverRefusesAlbumsWithoutCoverAndDragsFromElsewhere) {
  // The answer has three states: empty without a document or pages, false to refuse and true to
  // allow. An empty answer does not equal false, so the checks tell them apart.
  EXPECT_EQ(pages_.DragOver(true, 1), std::nullopt) << "no document";
  Describe({});
  EXPECT_EQ(pages_.DragOver(true, 1), std::nullopt) << "no pages";
  pages_.SetDocument(nullptr);
  NewDocument();
  Describe({"P", "P", "P"});
  pages_.RefreshThumbnails(0, {});
  pages_.Click(1);
  pages_.StartDrag();
  EXPECT_EQ(pages_.DragOver(true, 2), false) << "album without a cover";
  pages_.SetDocument(nullptr);
  NewDocument();
  Describe({"DC", "EE", "EE"});
  pages_.RefreshThumbnails(0, {});
  pages_.Click(1);
  pages_.StartDrag();
  EXPECT_EQ(pages_.DragOver(false, 2), false) << "drag from another list";
  EXPECT_EQ(pages_.DragOver(true, 2), true);
  EXPECT_EQ(pages_.DragOver(true, 0), false);
}

TEST_F(ListViewPagesTest, SelectFocusesTheItemWithoutGoingToItsPage) {
  Describe({"DC", "EE", "EE"});
  Document().SetCurrentPage(0);
  int repaints = 0;
  pages_.OnRepaint = [&] { ++repaints; };
  // Repaints are counted over all the steps: selecting 2 again or an index outside the album adds
  // none and leaves the focus on 2.
  const struct {
    int Index;
    int Focused;
    int Repaints;
  } cases[] = {{2, 2, 1}, {2, 2, 1}, {5, 2, 1}, {-1, 2, 1}, {1, 1, 2}};
  for (const auto& c : cases) {
    pages_.Select(c.Index);
    EXPECT_EQ(pages_.FocusedIndex(), c.Focused) << c.Index;
    EXPECT_EQ(repaints, c.Repaints) << c.Index;
    EXPECT_EQ(Document().GetCurrentPageIndex(), 0) << c.Index;
  }
}

TEST_F(ListViewPagesTest, DropMovesThePageAndFocusesItsNewPlace) {
  Describe({"DC", "EE", "EE", "EE"});
  Document().GetPage(1)->SetName("moved");
  pages_.RefreshThumbnails(0, {});
  pages_.Click(1);
  pages_.StartDrag();
  // Unlike Select(), a drop also makes the page current. It ends the drag as well, so
  // DragStartIndex() is -1 and the second drop moves nothing.
  pages_.Drop(true, 3);
  EXPECT_EQ(Document().GetPage(3)->Name(), "moved");
  EXPECT_EQ(pages_.FocusedIndex(), 3);
  EXPECT_EQ(Document().GetCurrentPageIndex(), 3);
  EXPECT_EQ(pages_.DragStartIndex(), -1);
  pages_.Drop(true, 1);  // no drag runs any more
  EXPECT_EQ(Document().GetPage(3)->Name(), "moved");
}

TEST_F(ListViewPagesTest, RefreshRendersEveryPageQuietlyAndKeepsTheCurrentPage) {
  Describe({"DC", "EE", "EE"});
  Document().GoToPage(2);
  int switches = 0;
  // Set after GoToPage(), so it counts just the switches that the refresh would cause.
  Document().OnPageChange = [&](album::TDocument*, int, int) { ++switches; };
  std::vector<int> progress;
  // A last page of 0 means all pages. The callback gets the index and the last index, packed here
  // as index * 10 + last, so page 1 of 0 to 2 gives 12.
  pages_.RefreshThumbnails(0, [&](int index, int last) { progress.push_back(index * 10 + last); });
  EXPECT_EQ(switches, 0);
  EXPECT_EQ(Document().GetCurrentPageIndex(), 2);
  EXPECT_EQ(progress, (std::vector<int>{2, 12, 22}));
  EXPECT_EQ(pages_.ItemCount(), 3);
  ASSERT_EQ(pages_.ImageCount(), 3);
  EXPECT_EQ(pages_.Image(0)->Bitmap.Width(), Document().ThumbnailWidth());
  EXPECT_EQ(pages_.Image(0)->Bitmap.Height(), Document().ThumbnailHeight());
  EXPECT_EQ(pages_.ItemCaption(0), "TAPA");
  EXPECT_EQ(pages_.ItemCaption(1), Document().GetPage(1)->GetPageLabel());
  pages_.RefreshThumbnails(1, {});
  EXPECT_EQ(pages_.ImageCount(), 2) << "up to the given last page";
  // The hook refers to a local variable, so it must be gone before the test returns.
  Document().OnPageChange = {};
}

TEST_F(ListViewPagesTest, ARefreshOverFormerPicturesShowsEachPagesThumbnail) {
  Describe({"DC", "EE", "EE"});
  // No picture exists yet, so the one for page 1 puts a placeholder at index 0, which the refresh
  // must replace.
  pages_.PageThumbnailChanged(&Document(), Document().GetPage(1));  // page 0 a placeholder
  const auto expectThumbnails = [&](int width) {
    ASSERT_EQ(pages_.ImageCount(), 3);
    for (int i = 0; i < 3; ++i) {
      const platform::TBitmap32& own = *Document().GetPage(i)->GetThumbnail();
      const platform::TBitmap32& shown = pages_.Image(i)->Bitmap;
      EXPECT_FALSE(pages_.Image(i)->Placeholder) << i;
      // The sizes are asserted first, because the comparison below reads as many pixels from the
      // shown bitmap as the page's own has.
      ASSERT_EQ(shown.Width(), width) << i;
      ASSERT_EQ(shown.Height(), own.Height()) << i;
      EXPECT_TRUE(std::equal(own.Bits(), own.Bits() + own.Width() * own.Height(), shown.Bits()))
          << "page " << i << " at " << width;
    }
  };
  pages_.RefreshThumbnails(0, {});
  expectThumbnails(Document().ThumbnailWidth());
  // Narrower pictures: fewer pixels than the former ones held.
  Document().SetThumbnailWidth(Document().ThumbnailWidth() - 7);
  // Marks the pages so that their thumbnails are rendered again at the new width.
  for (int i = 0; i < 3; ++i) Document().GetPage(i)->SetModified(true);
  pages_.RefreshThumbnails(0, {});
  expectThumbnails(Document().ThumbnailWidth());
}

TEST_F(ListViewPagesTest, FillingWithoutDocumentIsRefused) {
  TListViewPages other;
  EXPECT_THROW(pages_.RefreshThumbnails(0, {}), EPageListError);
  EXPECT_THROW(pages_.LoadThumbnailsFromFolder(dir_.path(), {}), EPageListError);
  EXPECT_THROW(pages_.CopyImagesFrom(other, {}), EPageListError);
}

TEST_F(ListViewPagesTest, StoredThumbnailsFollowThePageOrderAndLeaveGapsToPlaceholders) {
  Describe({"DC", "EE", "EE", "EE", "EE", "EE"});
  const fs::path folder = dir_.path() / "thumbs";
  fs::create_directories(folder);
  // The files are not written in page order; red, green and blue mark the cover, page 1 and pages
  // 2-3. The bytes C3 A1 are "á" in UTF-8, and the escape ends at the g, which is no hex digit.
  const std::vector<std::pair<std::string, platform::TColor32>> files = {
      {"P\xC3\xA1gina 2-3.jpg", 0xFF0000FFu},
      {"TAPA.jpg", 0xFFFF0000u},
      {"P\xC3\xA1gina 1.jpg", 0xFF00FF00u}};
  for (const auto& [name, colour] : files) {
    platform::TBitmap32 picture(40, 20);
    picture.Clear(colour);
    foundation::SaveBitmap32ToFile(picture, folder / name, ".JPG");
  }
  // The stream closes at the end of this statement, so the file is complete when the folder is
  // read.
  std::ofstream(folder / "P\xC3\xA1gina 4.jpg") << "not a picture";
  pages_.LoadThumbnailsFromFolder(folder, {});
  ASSERT_EQ(pages_.ImageCount(), 4);
  // JPEG shifts colours slightly, so a channel above 0xC0 counts as full.
  const auto dominant = [&](int i) {
    const platform::TColor32 c = pages_.Image(i)->Bitmap.Pixel(5, 5);
    return (c >> 16 & 0xFF) > 0xC0  ? 'R'
           : (c >> 8 & 0xFF) > 0xC0 ? 'G'
           : (c & 0xFF) > 0xC0      ? 'B'
                                    : '?';
  };
  EXPECT_EQ(std::string() + dominant(0) + dominant(1) + dominant(2), "RGB");
  const platform::TBitmap32& own = *Document().GetPage(3)->GetThumbnail();
  EXPECT_EQ(pages_.Image(3)->Bitmap.Pixel(own.Width() / 2, own.Height() / 2),
            own.Pixel(own.Width() / 2, own.Height() / 2))
      << "the broken file leaves the page's own thumbnail";
  EXPECT_FALSE(Document().GetPage(0)->ThumbnailStale());
  EXPECT_EQ(pages_.ItemCount(), 6);
  EXPECT_EQ(pages_.Image(4), nullptr) << "no file for the last pages";

  Document().GetPage(5)->SetModified(true);
  // Index 5 lies past the four pictures, so the list grows to six and index 4 gets a placeholder.
  pages_.PageThumbnailChanged(&Document(), Document().GetPage(5));
  ASSERT_EQ(pages_.ImageCount(), 6);
  EXPECT_TRUE(pages_.Image(4)->Placeholder);
  EXPECT_FALSE(pages_.Image(5)->Placeholder);
  pages_.SetActive(false);
  pages_.ClearImages();
  // The inactive list ignores this call; once active, the same call puts placeholders at 0 and 1
  // and the page's picture at 2.
  pages_.PageThumbnailChanged(&Document(), Document().GetPage(2));
  EXPECT_EQ(pages_.ImageCount(), 0) << "ignored while inactive";
  pages_.SetActive(true);
  pages_.PageThumbnailChanged(&Document(), Document().GetPage(2));
  ASSERT_EQ(pages_.ImageCount(), 3);
  EXPECT_TRUE(pages_.Image(0)->Placeholder);
  EXPECT_TRUE(pages_.Image(1)->Placeholder);
  EXPECT_FALSE(pages_.Image(2)->Placeholder);
}

TEST_F(ListViewPagesTest, BindingTheSameDocumentTwiceKeepsThePictures) {
  Describe({"DC", "EE"});
  pages_.RefreshThumbnails(0, {});
  pages_.SetDocument(&Document());
  EXPECT_EQ(pages_.ImageCount(), 2);
  TListViewPages copy;
  copy.SetDocument(&Document());
  copy.CopyImagesFrom(pages_, {});
  EXPECT_EQ(copy.ImageCount(), 2);
  EXPECT_EQ(copy.ItemCount(), 2);
  pages_.SetDocument(nullptr);
  EXPECT_EQ(pages_.ImageCount(), 0);
}

TEST_F(ListViewPagesTest, TheDocumentsHooksOutliveNoList) {
  Describe({"DC", "EE"});
  auto list = std::make_unique<TListViewPages>();
  list->SetDocument(&Document());
  list->RefreshThumbnails(0, {});
  list.reset();
  // The list is gone but the hook is still set, so the call below does run something.
  ASSERT_TRUE(Document().OnPageChanged);
  Document().OnPageChanged(&Document(), Document().GetPage(1));  // must not reach the gone list
  Document().OnDocumentChanged(&Document());
}

}  // namespace
}  // namespace editor
