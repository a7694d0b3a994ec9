/*
 * Checks the menu that moves the focused page one place up or down. The menu works on the page
 * list it is given, where Click() sets the focus. Popup() decides which of the two items is
 * visible, and a click on an item moves the page with the focus following it, so clicks can be
 * repeated.
 */
#include "editor/pages/page_swap_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/album_test_support.h"
#include "editor/pages/list_view_pages.h"

namespace editor {
namespace {

class PageSwapMenuTest : public albumtest::AlbumTest {};

TEST_F(PageSwapMenuTest, ItemsShowWhereThePageMayMove) {
  struct Case {
    const char* name;
    std::vector<std::string> album;
    int focused;
    bool up, down;
  };
  // An item shows when the page may move to the index on its side: page 1 has the cover before it
  // and can just go down, while page 2 before "NE" can just go up.
  const std::vector<Case> cases = {
      {"first inner page", {"DC", "EE", "EE", "EE"}, 1, false, true},
      {"middle page", {"DC", "EE", "EE", "EE"}, 2, true, true},
      {"last page", {"DC", "EE", "EE", "EE"}, 3, true, false},
      {"the cover", {"DC", "EE", "EE"}, 0, false, false},
      {"next to a locked page", {"DC", "EE", "EE", "NE"}, 2, true, false},
      {"album without a cover", {"P", "P", "P"}, 1, false, false},
  };
  for (const Case& c : cases) {
    NewDocument();
    Document().SetUseCopyPasteManager(false);
    albumtest::AddPages(Document(), c.album);
    // The list is local to the case, so it is gone before the next NewDocument().
    TListViewPages pages;
    pages.SetDocument(&Document());
    pages.RefreshThumbnails(0, {});
    pages.Click(c.focused);
    TPageSwapMenu menu(pages);
    menu.Popup();
    EXPECT_EQ(menu.MSubPosVisible(), c.up) << c.name;
    EXPECT_EQ(menu.MBajPosVisible(), c.down) << c.name;
  }
}

TEST_F(PageSwapMenuTest, TheItemsMoveTheFocusedPageOnePlace) {
  Document().SetUseCopyPasteManager(false);
  albumtest::AddPages(Document(), {"DC", "EE", "EE", "EE"});
  for (int i = 0; i < 4; ++i) Document().GetPage(i)->SetName(std::to_string(i));
  TListViewPages pages;
  pages.SetDocument(&Document());
  pages.RefreshThumbnails(0, {});
  pages.Click(2);
  TPageSwapMenu menu(pages);
  // The items are clicked without a Popup(), so the click itself has to refuse a forbidden move,
  // as the last one onto the cover shows.
  menu.MBajPosClick();
  EXPECT_EQ(Document().GetPage(3)->Name(), "2");
  EXPECT_EQ(pages.FocusedIndex(), 3);
  menu.MSubPosClick();
  menu.MSubPosClick();
  EXPECT_EQ(Document().GetPage(1)->Name(), "2");
  menu.MSubPosClick();  // onto the cover: refused
  EXPECT_EQ(Document().GetPage(1)->Name(), "2");
  EXPECT_EQ(Document().GetPage(0)->Name(), "0");
}

}  // namespace
}  // namespace editor
