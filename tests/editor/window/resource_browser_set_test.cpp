/*
 * Checks the set of resource browsers, which keeps one browser for each kind and fills it from a
 * folder or a list of files. A kind is first prepared with its folder and viewer class and then
 * loaded. Loading finishes through the dispatcher, so the tests pump its queue until the load is
 * reported. The fixture records creations, loads and the order of the viewers at the moment of
 * each report.
 */
#include "editor/window/resource_browser_set.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/raster/png_helpers.h"
#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "platform/bitmap32.h"
#include "platform/queued_dispatcher.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/drag/do_fondo.h"
#include "sources/drag/do_page_template.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using editor::TBrowserKind;
using editor::TResourceBrowserSet;

class ResourceBrowserSetTest : public ::testing::Test {
 protected:
  ResourceBrowserSetTest() {
    Set.OnCreated = [this](TBrowserKind kind, sources::TFrameEntradaSingle&) {
      Created.push_back(kind);
    };
    Set.OnLoaded = [this](TBrowserKind kind, int count) {
      Loaded.emplace_back(kind, count);
      // The names are taken inside the callback, so a browser sorted only after reporting would be
      // caught with the wrong order.
      Orders.push_back(Names(kind));
    };
  }
  // The pictures are identical real PNG files, so only their names, or bytes added later, can tell
  // them apart.
  fs::path Folder(const std::string& name, const std::vector<std::string>& files) {
    const fs::path folder = dir_ / name;
    fs::create_directories(folder);
    platform::TBitmap32 picture(8, 8);
    picture.Clear(0xFF808080);
    for (const std::string& file : files)
      engine::SaveBitmap32ToPngFile(picture, folder / file, false, 6);
    return folder;
  }
  std::vector<std::string> Names(TBrowserKind kind) {
    std::vector<std::string> names;
    for (auto& viewer : Set.Browser(kind)->GetViewers())
      names.push_back(fs::path(viewer->FileName()).filename().string());
    return names;
  }
  // Runs the queued work on the test's own thread until enough loads have been reported, or fails
  // after ten seconds instead of hanging.
  void WaitLoaded(size_t count) {
    ASSERT_TRUE(Dispatcher.ProcessUntil([&] { return Loaded.size() >= count; }, 10s));
  }

  // Members are destroyed in reverse order, so the dispatcher and its registration are declared
  // before Set and outlive it and the browsers it owns.
  platform::TQueuedDispatcher Dispatcher;
  platform::TScopedDispatcher Scoped{Dispatcher};
  testsupport::TempDir dir_;
  TResourceBrowserSet Set;
  std::vector<TBrowserKind> Created;
  std::vector<std::pair<TBrowserKind, int>> Loaded;
  std::vector<std::vector<std::string>> Orders;
};

TEST_F(ResourceBrowserSetTest, ALoadedBrowserIsSortedByItsKindBeforeItReports) {
  const fs::path covers = Folder("covers", {"10.png", "2.png", "1.png"});
  Set.Prepare({TBrowserKind::Covers, covers, "TDOPageTemplate"});
  Set.LoadFolder(TBrowserKind::Covers, {".png"}, false);
  WaitLoaded(1);
  EXPECT_EQ(Loaded[0], std::make_pair(TBrowserKind::Covers, 3));
  // The covers are ordered by number: sorted as plain text, 10.png would come before 2.png.
  EXPECT_EQ(Orders[0], (std::vector<std::string>{"1.png", "2.png", "10.png"}));
  // The class name given to Prepare decides which kind of viewer is made for each file.
  EXPECT_TRUE(dynamic_cast<sources::TDOPageTemplate*>(
      Set.Browser(TBrowserKind::Covers)->GetViewers()[0].get()));
}

TEST_F(ResourceBrowserSetTest, APreparedBrowserIsClearedAndKeptNotMadeAgain) {
  const fs::path folder = Folder("backgrounds", {"a.png", "b.png"});
  Set.Prepare({TBrowserKind::Backgrounds, folder, "TDOFondo"});
  // The list is given in reverse alphabetical order on purpose, so keeping it can be told from
  // sorting it.
  Set.LoadFileList(TBrowserKind::Backgrounds, {folder / "b.png", folder / "a.png"}, false);
  WaitLoaded(1);
  EXPECT_EQ(Orders[0], (std::vector<std::string>{"b.png", "a.png"})) << "kind 4 keeps the list";
  sources::TFrameEntradaSingle* first = Set.Browser(TBrowserKind::Backgrounds);
  // Preparing the same kind again empties the browser but keeps the object, so pointers held
  // elsewhere stay valid, and creation is reported once for both calls.
  Set.Prepare({TBrowserKind::Backgrounds, folder, "TDOFondo"});
  EXPECT_EQ(Set.Browser(TBrowserKind::Backgrounds), first);
  EXPECT_EQ(first->GetViewerCount(), 0);
  EXPECT_EQ(Created, std::vector<TBrowserKind>{TBrowserKind::Backgrounds});
}

TEST_F(ResourceBrowserSetTest, TheSetupGivesTheViewersTheirOptions) {
  const fs::path folder = Folder("mine", {"t.png"});
  // The fourth value of the setup makes the viewers deletable. The two kinds are given opposite
  // settings, so options leaking from one browser to the other would show.
  Set.Prepare({TBrowserKind::UserTemplates, folder, "TDOPageTemplate", true});
  Set.Prepare({TBrowserKind::Masks, folder, "TDOFXMascara", false, true, true});
  const sources::TViewerOptions& mine = Set.Browser(TBrowserKind::UserTemplates)->ViewerOptions();
  const sources::TViewerOptions& masks = Set.Browser(TBrowserKind::Masks)->ViewerOptions();
  EXPECT_TRUE(mine.Deletable);
  EXPECT_FALSE(mine.Tint);
  EXPECT_FALSE(masks.Deletable);
  EXPECT_TRUE(masks.Tint);
  EXPECT_EQ(masks.TintColor, TResourceBrowserSet::kSilhouetteTint);
}

TEST_F(ResourceBrowserSetTest, SignedBrowsersShowOnlyPicturesThatCarryTheSignature) {
  const fs::path bin = foundation::TAppFolders::ExecutableDir();
  // The signature is obtained with the program folder pointing at the resources of the source
  // tree. The setting is shared by the whole process, so the old folder is remembered and put
  // back.
  foundation::TAppFolders::SetExecutableDir(fs::path(PB_SOURCE_DIR) / "resources");
  const fs::path folder = Folder("cliparts", {"plain.png", "signed.png"});
  // The signature is appended after the PNG data, and plain.png is left as written so that the
  // filter has something to drop.
  testsupport::WriteFileBytes(
      folder / "signed.png",
      testsupport::ReadFileBytes(folder / "signed.png") + foundation::PackagePassword());
  Set.Prepare({TBrowserKind::Cliparts, folder, "TDOClipartShape"});
  Set.LoadFolder(TBrowserKind::Cliparts, {".png"}, true);
  WaitLoaded(1);
  // Put back only after the load has been reported, so that the loading runs with the same folder
  // the signature was made with.
  foundation::TAppFolders::SetExecutableDir(bin);
  EXPECT_EQ(Orders[0], std::vector<std::string>{"signed.png"});
}

TEST_F(ResourceBrowserSetTest, AKindNeverPreparedHasNothingToFill) {
  // Without a Prepare there is no browser, and loading must neither create one nor fail. The
  // listed x.png does not exist either.
  Set.LoadFolder(TBrowserKind::Frames, {".png"}, false);
  Set.LoadFileList(TBrowserKind::Frames, {dir_ / "x.png"}, false);
  EXPECT_EQ(Set.Browser(TBrowserKind::Frames), nullptr);
}

}  // namespace
