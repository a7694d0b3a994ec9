#include "editor/composition/cover_design.h"

#include <gtest/gtest.h>

#include "album/album_test_support.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace editor {
namespace {

namespace fs = std::filesystem;

// Which file a cover thumbnail stands for, by what the covers folder holds beside it.
TEST(CoverDesignTest, AThumbnailStandsForItsDesignOrElseForTheCoverPackage) {
  struct TCase {
    const char* Name;
    std::vector<const char*> Files;
    const char* Expected;
  };
  const std::vector<TCase> cases{
      {"a saved design", {"boda.clb"}, "boda.clb"},
      {"a design beside the package", {"boda.clb", "boda.nvb"}, "boda.clb"},
      {"a template package's cover", {"boda.nvb"}, "boda.nvb"},
  };
  for (const TCase& test : cases) {
    const testsupport::TempDir dir;
    const fs::path covers = dir / "tapes";
    fs::create_directories(covers / ".thumbs");
    for (const char* file : test.Files) testsupport::WriteFileBytes(covers / file, "x");
    EXPECT_EQ(TCoverDesign::TemplateOf(covers / ".thumbs" / "boda.jpg"), covers / test.Expected)
        << test.Name;
  }
}

// A frame on each half of the cover, left edge at a quarter and at three quarters of its width.
class CoverFramesTest : public albumtest::AlbumTest {
 protected:
  TCoverDesign::TFrames FramesOf(const char* cover) {
    albumtest::AddPages(Document(), {cover, "EE"});
    album::TPage& page = *Document().GetPage(0);
    for (float left : {0.25f, 0.75f}) {
      auto frame = std::make_unique<album::TBitmapShape>();
      frame->SetDocBounds(left * page.DocWidth(), 10, 20, 20);
      page.AddShape(std::move(frame));
    }
    return TCoverDesign::FramesOf(page);
  }
};

TEST_F(CoverFramesTest, TheLeftHalfOfACoverSpreadIsTheBackCover) {
  const TCoverDesign::TFrames frames = FramesOf("DC");
  EXPECT_EQ(frames.Front.size(), 1u);
  EXPECT_EQ(frames.Back.size(), 1u);
}

TEST_F(CoverFramesTest, ASingleCoverIsAllFront) {
  const TCoverDesign::TFrames frames = FramesOf("SC");
  EXPECT_EQ(frames.Front.size(), 2u);
  EXPECT_TRUE(frames.Back.empty());
}

}  // namespace
}  // namespace editor
