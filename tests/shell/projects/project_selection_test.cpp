/*
 * Checks what selecting a project file yields: the sorted page thumbnails as the return value, and
 * the file's product values in Selected(). The stores are real packages saved by ProjectFiles,
 * while the failing cases are plain files with a project's extension or paths that do not exist. A
 * failed selection throws EProjectPreviewError, whose text depends on the kind of file.
 */
#include <gtest/gtest.h>

#include "persist/persist_manager.h"
#include "project_files_fixture.h"
#include "shell/projects/project_preview_error.h"
#include "shell/projects/project_selection.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

class ProjectSelectionTest : public ::testing::Test {
 protected:
  static std::vector<std::string> Names(const std::vector<fs::path>& files) {
    std::vector<std::string> names;
    for (const fs::path& file : files) names.push_back(file.filename().string());
    return names;
  }
  // The user's text of the failed selection.
  std::string Failure(const fs::path& file) {
    // Only the preview error is turned into text; another exception escapes and fails the test.
    // When nothing is thrown, the returned words make the comparison fail readably.
    try {
      selection_.Select(file);
    } catch (const EProjectPreviewError& error) {
      return error.what();
    }
    return "no error";
  }

  ProjectFiles files_;
  persist::TPersistManager manager_;
  // Built from manager_, so it has to be declared after it.
  TProjectSelection selection_{manager_, {".jpg", ".png"}};
};

TEST_F(ProjectSelectionTest, AStoreGivesItsProductAndItsSortedPages) {
  // The pages are given out of order on purpose. The cover comes first and the rest go by number,
  // not by text: 1, 2, then "3-4" by its first number, then 10, which a plain text sort would put
  // before 2.
  const fs::path store =
      files_.Store("viaje", {"P\xC3\xA1gina 10.jpg", "TAPA.jpg", "P\xC3\xA1gina 2.jpg",
                             "P\xC3\xA1gina 1.jpg", "3-4.jpg"});
  EXPECT_EQ(Names(selection_.Select(store)),
            (std::vector<std::string>{"TAPA.jpg", "P\xC3\xA1gina 1.jpg", "P\xC3\xA1gina 2.jpg",
                                      "3-4.jpg", "P\xC3\xA1gina 10.jpg"}));
  EXPECT_EQ(selection_.Selected().File, store);
  EXPECT_EQ(selection_.Selected().ProductId, "P100");
  EXPECT_EQ(selection_.Selected().Collection, "C7");
  EXPECT_EQ(selection_.Selected().ExtendedCover, 3);
  selection_.Clear();
  EXPECT_TRUE(selection_.Selected().File.empty());
}

TEST_F(ProjectSelectionTest, TheExtendedCoverOfOneProjectIsNotCarriedIntoTheNext) {
  selection_.Select(files_.Store("viaje", {"TAPA.jpg"}, 5));
  ASSERT_EQ(selection_.Selected().ExtendedCover, 5);
  const fs::path legacy = files_.FileInFolder("antiguo.nvc");
  EXPECT_EQ(Failure(legacy), TProjectSelection::kNoThumbnails);
  // The failed file still becomes the selected one, with the values of the previous project reset:
  // the cover goes from 5 to -1 and the product id to empty.
  EXPECT_EQ(selection_.Selected().File, legacy);
  EXPECT_EQ(selection_.Selected().ExtendedCover, -1);
  EXPECT_EQ(selection_.Selected().ProductId, "");
}

TEST_F(ProjectSelectionTest, DamagedPackagesAreToldByKind) {
  const std::string damaged = std::string(TProjectSelection::kDamagedPackage) + "\r\nError:";
  // rfind with position 0 tests for a prefix, since the detail after "Error:" is not fixed here.
  // The compacted kinds report damage, while a bad or missing nvc2 only reports that it has no
  // thumbnails.
  EXPECT_EQ(Failure(files_.FileInFolder("a.nvb2")).rfind(damaged, 0), 0u);
  EXPECT_EQ(Failure(files_.FileInFolder("b.nvb3")).rfind(damaged, 0), 0u);
  EXPECT_EQ(Failure(files_.FileInFolder("c.nvc2")), TProjectSelection::kNoThumbnails);
  EXPECT_EQ(Failure(files_.Folder() / "gone.nvc2"), TProjectSelection::kNoThumbnails);
}

}  // namespace
}  // namespace shell
