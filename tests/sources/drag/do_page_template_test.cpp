/*
 * Saves a page as a template package and checks what lands on the page when it is dropped or
 * applied. The fixture writes the package and a thumbnail in a folder beneath it, and the viewer
 * is usually given only the thumbnail, from whose path the package is found. Drops go through the
 * document as in the editor, while one test calls ApplyToPage directly. The persist manager is a
 * process-wide instance, so a handler set on it stays there until a test clears it.
 */
#include "sources/drag/do_page_template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <typeinfo>

#include "drop_fixture.h"
#include "installation_fixture.h"
#include "persist/persist_manager.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

// Two photo frames of the single page saved as the template "boda" of a templates folder, its
// thumbnail in the folder's "thumbs"; the spread is the current page.
class PageTemplateDrop : public DropFixture {
 protected:
  PageTemplateDrop() {
    Frame(20, "uno.jpg");
    Frame(140, "dos.jpg");
    fs::create_directories(Folder());
    // Must come before SetCurrentPage(1): here Page() is still page 0, the single page the base
    // constructor selected, so the package holds one page and not a spread.
    Manager().SaveTemplate(Page(), Folder() / "boda.nvb", false, false, true, false, ".jpg", true,
                           {".jpg", ".png"});
    thumbnail_ = Picture("boda.jpg", 40, 30, Folder() / "thumbs");
    document_.SetCurrentPage(1);
  }
  fs::path Folder() const { return dir_ / "plantillas"; }
  static persist::TPersistManager& Manager() { return persist::TPersistManager::GetInstance(); }
  // The photo frames of the page, left to right as the shapes go.
  std::vector<album::TBitmapShape*> Frames() {
    std::vector<album::TBitmapShape*> frames;
    // The exact type is compared, so shapes of a class derived from TBitmapShape are left out; a
    // dynamic_cast would let them in.
    for (int i = 0; i < Page().GetShapeCount(); ++i)
      if (typeid(*Page().GetShapes(i)) == typeid(album::TBitmapShape))
        frames.push_back(static_cast<album::TBitmapShape*>(Page().GetShapes(i)));
    return frames;
  }

  foundation::TestInstallation installation_;
  fs::path thumbnail_;
};

TEST(PageTemplateFile, IsThePackageOfTheThumbnailsNameInTheFolderAbove) {
  EXPECT_EQ(TDOPageTemplate::TemplateFileOf("/p/thumbs/wedding.jpg"), fs::path("/p/wedding.nvb"));
  EXPECT_EQ(TDOPageTemplate::TemplateFileOf("/p/.thumbs/my.wedding.png"),
            fs::path("/p/my.wedding.nvb"))
      << "a name with dots keeps them";
}

TEST_F(PageTemplateDrop, FillsTheHalfOfTheSpreadUnderThePoint) {
  for (const bool right : {false, true}) {
    SCOPED_TRACE(right);
    Page().ClearShapes();
    auto viewer = Viewer<TDOPageTemplate>(thumbnail_);
    Drop(*viewer, right ? 450 : 150, 100);
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    for (const album::TBitmapShape* frame : frames) {
      // One comparison covers both halves: the bool has to equal right, and a left edge exactly on
      // the middle counts as the right half.
      EXPECT_EQ(frame->DocLeft() >= Page().DocWidth() / 2, right) << frame->DocLeft();
      EXPECT_FALSE(frame->FileName().empty());
    }
    EXPECT_TRUE(viewer->Used());
    EXPECT_EQ(document_.GetUndoCaption(), "Arrastrar objeto");
    EXPECT_FALSE(Page().ApplyingTemplate());
  }
}

TEST_F(PageTemplateDrop, ApplyToPageHandsBackTheTemplatesFramesForEitherSide) {
  for (const bool first : {true, false}) {
    SCOPED_TRACE(first);
    Page().ClearShapes();
    // The viewer holds the package's own path here. TemplateFileOf would look one folder too high
    // for it, so a package has to be taken as it is.
    auto viewer = Viewer<TDOPageTemplate>(Folder() / "boda.nvb");
    std::vector<album::TBitmapShape*> frames;
    viewer->ApplyToPage(Page(), first, frames);
    EXPECT_EQ(frames, Frames());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->DocLeft() < Page().DocWidth() / 2, first);
    EXPECT_FALSE(viewer->Used()) << "no drag, no use";
  }
}

TEST_F(PageTemplateDrop, TheManagerTellsTheTemplatesOwnHandlersAndGetsItsOwnBack) {
  bool managerTold = false;
  Manager().OnMessage = [&](const std::string&) { managerTold = true; };
  // A spread template on the single page is refused with a message.
  Manager().SaveTemplate(*document_.GetPage(1), Folder() / "doble.nvb", false, false, true, false,
                         ".jpg", true, {".jpg", ".png"});
  document_.SetCurrentPage(0);
  auto viewer = Viewer<TDOPageTemplate>(Picture("doble.jpg", 40, 30, Folder() / "thumbs"));
  std::vector<std::string> told;
  viewer->OnMessage = [&](const std::string& text) { told.push_back(text); };
  Drop(*viewer, 100, 100);
  EXPECT_EQ(told, std::vector<std::string>{persist::TPersistManager::kDoubleOnSingleText});
  // Calling an empty std::function throws, so the test stops here if the manager's handler was not
  // put back after the drop.
  ASSERT_TRUE(Manager().OnMessage);
  Manager().OnMessage("after");
  EXPECT_TRUE(managerTold);
  // The manager outlives the test and the lambda refers to a local, so a handler left behind would
  // write to a dead variable at its next message.
  Manager().OnMessage = nullptr;
}

TEST_F(PageTemplateDrop, AMissingPackageFailsTheDropWithBothPrefixes) {
  auto viewer = Viewer<TDOPageTemplate>(Picture("nada.jpg", 40, 30, Folder() / "thumbs"));
  try {
    Drop(*viewer, 150, 100);
    FAIL() << "the drop went through";
  } catch (const TEDoDrop& e) {
    // rfind with position 0 can match only at the start of the text, which makes it a starts-with
    // test.
    EXPECT_EQ(std::string(e.what()).rfind(
                  "El objecto no pudo ser arrastrado:Create content exception:", 0),
              0u)
        << e.what();
  }
  EXPECT_FALSE(viewer->Used());
  EXPECT_FALSE(Page().ApplyingTemplate());
}

}  // namespace
}  // namespace sources
