#include "editor/composition/cover_design.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace editor
