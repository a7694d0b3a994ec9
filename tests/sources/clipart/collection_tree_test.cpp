/*
 * Drives the collection tree from download to removal, with a loopback server as the source and a
 * real browser frame as the view. An address goes through the download and the install, after
 * which the tree selects the new collection and filters the browser to it. The prompts object
 * stands in for the user: it answers questions and keeps the texts and progress that the tests
 * compare. The fixture puts base.png in the resource folder before a tree opens, so the predefined
 * collection has one picture.
 */
#include "sources/clipart/collection_tree.h"

#include <gtest/gtest.h>

#include "foundation/settings/app_folders.h"
#include "installation_fixture.h"
#include "packages/package.h"
#include "sources/browser/frame_entrada_single.h"
#include "sources/clipart/clipart_test_support.h"
#include "sources/clipart/zip_server.h"
#include "sources/thumbs/drag_object1.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

// Answers the questions as queued and records every message and progress step.
class TRecordingPrompts : public ICollectionPrompts {
 public:
  // Returns whatever Answer holds at that moment, so a test sets it before the step that may ask.
  bool Ask(const std::string& question) override {
    Questions.push_back(question);
    return Answer;
  }
  void ShowError(const std::string& text) override { Errors.push_back(text); }
  void StartProgress(const std::string& title, int maximum) override {
    Titles.push_back(title);
    Maximum = maximum;
  }
  void SetProgress(int position) override { Position = position; }
  void EndProgress() override { ++Ended; }

  bool Answer = true;
  std::vector<std::string> Questions, Errors, Titles;
  // The value -1 means nothing was reported; Ended counts calls, so a value of 1 also rules out a
  // second EndProgress.
  int Maximum = -1, Position = -1, Ended = 0;
};

class CollectionTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(Res());
    fs::create_directories(dir_ / "src");
    WriteItem(Res() / "base.png", true);
    for (const char* name : {"rosa.png", "lirio.png"}) WriteItem(dir_ / "src" / name, true);
    WriteZip(dir_ / "flores.zip",
             {{"rosa.png", dir_ / "src" / "rosa.png"}, {"lirio.png", dir_ / "src" / "lirio.png"}});
    server_.Serve("flores.zip", dir_ / "flores.zip");
    // The server delivers this file normally, so the failure comes from installing it, not from
    // the download.
    testsupport::WriteFileBytes(dir_ / "broken.zip", "PK not really");
    server_.Serve("broken.zip", dir_ / "broken.zip");
    packages::TPackage::SetWorkDir(dir_ / "work");
    browser_.SetViewerClass(ViewerClassOf<TDragObject1>());
    browser_.LoadPhotoFiles({(Res() / "base.png").string()});
  }
  void TearDown() override {
    // The work folder is static and outlives the test, so it must stop pointing into the temporary
    // folder.
    packages::TPackage::SetWorkDir(foundation::TAppFolders::GetUserAppDir());
  }
  fs::path Res() const { return dir_ / "res"; }
  // The tree works on the fixture's own browser, prompts and download. Each test holds it in a
  // local variable, so it is destroyed before them.
  std::unique_ptr<TCollectionTree> Tree() {
    return std::make_unique<TCollectionTree>(Res(), ViewerClassOf<TDragObject1>(),
                                             std::vector<std::string>{".PNG"}, browser_, prompts_,
                                             download_);
  }

  foundation::TestInstallation installation_;
  testsupport::TempDir dir_;
  TZipServer server_;
  TFrameEntradaSingle browser_;
  TRecordingPrompts prompts_;
  THttpCollectionDownload download_{Tclipartmanager::kMaxZipBytes};
};

TEST_F(CollectionTreeTest, ADownloadInstallsTheCollectionNamedByItsAddress) {
  auto tree = Tree();
  EXPECT_EQ(tree->Collections(), std::vector<std::string>{"predefinidos"});
  EXPECT_EQ(tree->Selected(), 0);
  tree->DownloadCollection(server_.Address("flores.zip"));
  EXPECT_TRUE(prompts_.Errors.empty()) << prompts_.Errors.front();
  EXPECT_EQ(prompts_.Titles, std::vector<std::string>{"Descargando colecci\xC3\xB3n"});
  const int size = static_cast<int>(fs::file_size(dir_ / "flores.zip"));
  // Progress runs in units of eight bytes with the remainder dropped: a zip of 1003 bytes would
  // give 125.
  EXPECT_EQ(prompts_.Maximum, size / 8);
  EXPECT_EQ(prompts_.Position, size / 8);
  EXPECT_EQ(prompts_.Ended, 1);
  EXPECT_EQ(tree->Collections(), (std::vector<std::string>{"predefinidos", "flores"}));
  EXPECT_EQ(tree->Selected(), 1);
  // One viewer for base.png, loaded by the fixture, plus one for each of the two downloaded
  // pictures.
  EXPECT_EQ(browser_.GetViewerCount(), 3);
  int shown = 0;
  for (auto& viewer : browser_.GetViewers()) shown += viewer->Visible();
  EXPECT_EQ(shown, 2);  // filtered to the new collection
  EXPECT_TRUE(fs::exists(Res() / "rosa.png"));
}

TEST_F(CollectionTreeTest, DownloadingItAgainAsksBeforeOverwriting) {
  auto tree = Tree();
  tree->DownloadCollection(server_.Address("flores.zip"));
  prompts_.Answer = false;
  tree->DownloadCollection(server_.Address("flores.zip"));
  EXPECT_EQ(prompts_.Questions,
            std::vector<std::string>{"Esta colecci\xC3\xB3n ya se encuentra disponible. "
                                     "\xC2\xBFSobreescribir?"});
  // A title is recorded whenever progress starts, so a count still at 1 shows that answering no
  // stopped the second download before it began.
  EXPECT_EQ(prompts_.Titles.size(), 1u);
  prompts_.Answer = true;
  tree->DownloadCollection(server_.Address("flores.zip"));
  EXPECT_EQ(prompts_.Titles.size(), 2u);
  EXPECT_EQ(tree->Collections(), (std::vector<std::string>{"predefinidos", "flores"}));
  // Overwriting must not add second viewers for pictures already shown.
  EXPECT_EQ(browser_.GetViewerCount(), 3);
}

TEST_F(CollectionTreeTest, FailuresAreToldWithTheirTexts) {
  auto tree = Tree();
  struct Case {
    std::string address, error;
  } cases[] = {
      {server_.Address("missing.zip"), "Error al descargar colecci\xC3\xB3n"},
      {server_.Address("broken.zip"), "Error al instalar colecci\xC3\xB3n:"},
      {server_.Address("flores.exe"), "Error al instalar colecci\xC3\xB3n:"},
  };
  // The server answers 404 for missing.zip, hence the download text. It does not hold flores.exe
  // either, yet the install text is expected, so the name in the address is judged before a
  // missing file can matter.
  for (const Case& c : cases) {
    prompts_.Errors.clear();
    tree->DownloadCollection(c.address);
    ASSERT_EQ(prompts_.Errors.size(), 1u) << c.address;
    // Only the start is compared, because the install message goes on with details after the
    // colon.
    EXPECT_EQ(prompts_.Errors[0].substr(0, c.error.size()), c.error) << c.address;
  }
  EXPECT_EQ(tree->Collections(), std::vector<std::string>{"predefinidos"});
  EXPECT_EQ(FolderNames(Res()), (std::vector<std::string>{"base.png", "index.rec"}));
}

TEST_F(CollectionTreeTest, TheFirstCollectionStaysAndOthersGoWithTheirFiles) {
  auto tree = Tree();
  tree->DownloadCollection(server_.Address("flores.zip"));
  EXPECT_FALSE(tree->CanRemove(TCollectionTree::kRoot));
  EXPECT_FALSE(tree->CanRemove(0));
  EXPECT_TRUE(tree->CanRemove(1));
  // Removing the first collection does nothing even when called directly, without asking CanRemove
  // first.
  tree->RemoveCollection(0);
  EXPECT_EQ(tree->Collections().size(), 2u);
  tree->RemoveCollection(1);
  EXPECT_EQ(tree->Collections(), std::vector<std::string>{"predefinidos"});
  // The removed collection was the selected one, so the selection falls back to the first.
  EXPECT_EQ(tree->Selected(), 0);
  EXPECT_EQ(FolderNames(Res()), (std::vector<std::string>{"base.png", "index.rec"}));
  ASSERT_EQ(browser_.GetViewerCount(), 1);
  EXPECT_EQ(fs::path(browser_.GetViewers()[0]->FileName()).filename(), "base.png");
}

TEST_F(CollectionTreeTest, TheRootChangesNoFilter) {
  auto tree = Tree();
  tree->DownloadCollection(server_.Address("flores.zip"));
  tree->Select(0);
  std::vector<bool> before;
  for (auto& viewer : browser_.GetViewers()) before.push_back(viewer->Visible());
  tree->Select(TCollectionTree::kRoot);
  std::vector<bool> after;
  for (auto& viewer : browser_.GetViewers()) after.push_back(viewer->Visible());
  EXPECT_EQ(after, before);
  // Guards the comparison above: with no filter active, all three viewers would be visible both
  // times and the lists would still be equal.
  EXPECT_EQ(std::count(after.begin(), after.end(), true), 1);
}

}  // namespace
}  // namespace sources
