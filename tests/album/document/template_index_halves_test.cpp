// The template index files a spread template by the editable flags of the album's own halves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../album_test_support.h"
#include "packages/template_index.h"

namespace album {
namespace {

// Builds a one-spread album for each pair of halves, adds that spread to an index file of its own
// and expects to find it in one section.
class TemplateIndexHalves : public albumtest::AlbumTest {};

TEST_F(TemplateIndexHalves, ASpreadTemplateGoesToTheSectionOfItsHalves) {
  struct TCase {
    const char* kind;
    int section;
  };
  // The first letter weighs two and the second one, with E as 0 and N as 1: "NE" gives 2 + 0,
  // section 2.
  const std::vector<TCase> cases = {{"EE", 0}, {"EN", 1}, {"NE", 2}, {"NN", 3}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.kind);
    NewDocument();
    albumtest::AddPages(Document(), {c.kind});
    const TPage& spread = *Document().GetPage(0);
    const std::filesystem::path file = dir_ / (std::string(c.kind) + ".xml");
    packages::TIndex index(file);
    index.AddDouble("d.nvb", 1, 1, true, spread.GetLogicPage(0), spread.GetLogicPage(1));
    std::vector<packages::TTemplateInfo> list;
    index.ListSection(list, c.section, true, 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].FileName, "d");
  }
}

}  // namespace
}  // namespace album
