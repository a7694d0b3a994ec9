/*
 * Runs TIndex against an index.xml in a temporary folder and checks what it creates, adds, lists,
 * removes and rejects. A test either writes the XML through the fixture or leaves the file absent,
 * then looks at the result through the listing calls or as bytes on disk. Sections of double pages
 * are addressed by a kind from 0 to 3, which AddDouble derives from the two pages and ListSection
 * takes as a number.
 */
#include "packages/template_index.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "packages/logic_page.h"
#include "packages/package.h"
#include "platform/number_text.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// Answers only whether it is editable, which is what AddDouble needs from the left and the right
// page to pick a section.
class TPage : public TLogicPage {
 public:
  explicit TPage(bool editable) : FEditable(editable) {}
  bool Editable() const override { return FEditable; }

 private:
  bool FEditable;
};

// Keeps the order of the list, so ElementsAre on the result also checks the order of the
// templates. The names come without extension: "first.nvb" is listed as "first".
std::vector<std::string> Names(const std::vector<TTemplateInfo>& list) {
  std::vector<std::string> names;
  for (const TTemplateInfo& info : list) names.push_back(info.FileName);
  return names;
}

class TemplateIndex : public ::testing::Test {
 protected:
  fs::path File() const { return dir_.path() / "index.xml"; }
  // Replaces the whole file, so a test calls it before the TIndex that is to read it.
  void Write(const std::string& sections) {
    WriteFileBytes(File(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<index>" + sections +
                               "</index>\r\n");
  }

  testsupport::TempDir dir_;
};

// The file is compared byte for byte: spacing, CRLF line ends and the order of the five sections
// are all part of the expected format.
TEST_F(TemplateIndex, AMissingFileIsCreatedAsTheEmptySkeleton) {
  TIndex index(File());
  std::vector<std::string> sections;
  index.GetSectionNames(sections);
  EXPECT_THAT(sections, ::testing::ElementsAre("Simples", "Dobles", "Ultima_pagina",
                                               "Primera_pagina", "Dobles_no_editable"));
  EXPECT_EQ(ReadFileBytes(File()),
            "<?xml version = \"1.0\" encoding=\"ISO-8859-1\"?>\r\n<index>\r\n"
            "<Simples>\r\n</Simples>\r\n<Dobles>\r\n</Dobles>\r\n"
            "<Ultima_pagina>\r\n</Ultima_pagina>\r\n<Primera_pagina>\r\n</Primera_pagina>\r\n"
            "<Dobles_no_editable>\r\n</Dobles_no_editable>\r\n</index>\r\n");
}

TEST_F(TemplateIndex, AddDoubleCreatesTheMissingSectionWithAttributesInOrder) {
  // Primera_pagina is left out on purpose, so that the first AddDouble has to create it.
  Write("<Simples/><Dobles/>");
  {
    TIndex index(File());
    EXPECT_TRUE(index.AddDouble("first.nvb", 2, 1, true, TPage(false), TPage(true)));
    EXPECT_TRUE(index.AddDouble("second.nvb", 0, 3, false, TPage(false), TPage(true)));
    // The second index below reads from disk, so the additions must be saved first.
    index.Save();
  }
  const std::string saved = ReadFileBytes(File());
  EXPECT_NE(saved.find("<Primera_pagina>"), std::string::npos);
  EXPECT_NE(saved.find("<item Filename=\"first.nvb\" BShapeCounterH=\"2\" BShapeCounterV=\"1\" "
                       "Auto=\"-1\" />"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find("<item Filename=\"second.nvb\" BShapeCounterH=\"0\" BShapeCounterV=\"3\" "
                       "Auto=\"0\" />"),
            std::string::npos);

  TIndex reread(File());
  std::vector<TTemplateInfo> list;
  // Kind 2 is Primera_pagina and -1 switches the count filter off. The result is false although
  // two templates are listed; a section that yields none gives true, as the filter test shows.
  EXPECT_FALSE(reread.ListSection(list, 2, false, -1));
  EXPECT_THAT(Names(list), ::testing::ElementsAre("first", "second"));
  std::vector<std::string> sections;
  reread.GetSectionNames(sections);
  // Only the section that was needed is added, behind those already there.
  EXPECT_THAT(sections, ::testing::ElementsAre("Simples", "Dobles", "Primera_pagina"));
}

// Both pages editable gives kind 0, only the left 1, only the right 2, neither 3.
TEST_F(TemplateIndex, AddDoubleChoosesTheSectionByTheEditablePages) {
  struct TCase {
    bool Left, Right;
    int Kind;
  };
  for (const TCase& c : {TCase{true, true, 0}, TCase{true, false, 1}, TCase{false, true, 2},
                         TCase{false, false, 3}}) {
    // Each case starts without a file, so nothing from the case before can show up in its listing.
    fs::remove(File());
    TIndex index(File());
    index.AddDouble("d.nvb", 1, 1, true, TPage(c.Left), TPage(c.Right));
    std::vector<TTemplateInfo> list;
    // The count is the sum of both counters: 1 + 1 = 2.
    index.ListSection(list, c.Kind, true, 2);
    EXPECT_THAT(Names(list), ::testing::ElementsAre("d")) << c.Kind;
  }
}

TEST_F(TemplateIndex, ListingFiltersByCountAndAuto) {
  // Covers the tolerated spellings too: "old.nvb" has a single counter and no Auto, the section
  // name "dobles" is lower case, and "True" counts as -1 does.
  Write(
      "<Simples>"
      "<item Filename=\"s1.nvb\" BShapeCounterH=\"1\" BShapeCounterV=\"1\" Auto=\"-1\"/>"
      "<item Filename=\"s2.nvb\" BShapeCounterH=\"2\" BShapeCounterV=\"0\" Auto=\"0\"/>"
      "<item Filename=\"old.nvb\" BShapeCounter=\"4\"/>"
      "</Simples>"
      "<dobles><item Filename=\"d1.nvb\" BShapeCounterH=\"0\" BShapeCounterV=\"2\" "
      "Auto=\"True\"/></dobles>");
  TIndex index(File());
  std::vector<TTemplateInfo> list;
  index.ListTemplates(list, 0, false, -1);
  EXPECT_THAT(Names(list), ::testing::ElementsAre("s1", "s2", "old", "d1"));

  list.clear();
  // With the auto filter on and a count of 2, s1 (1 + 1) and d1 (0 + 2) remain. s2 has the right
  // sum but Auto 0, and old has 4.
  index.ListTemplates(list, 0, true, 2);
  EXPECT_THAT(Names(list), ::testing::ElementsAre("s1", "d1"));

  list.clear();
  // The single BShapeCounter is read as the horizontal count with a vertical count of 0, and a
  // missing Auto means true.
  EXPECT_FALSE(index.ListSimples(list, true, 4));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].BShapeCounterH, 4);
  EXPECT_EQ(list[0].BShapeCounterV, 0);
  EXPECT_TRUE(list[0].Auto);

  list.clear();
  // The file has no section for kind 3: that is an empty result, not an error. Kind 4 is out of
  // range and throws.
  EXPECT_TRUE(index.ListSection(list, 3, false, -1));
  EXPECT_TRUE(list.empty());
  EXPECT_THROW(index.ListSection(list, 4, false, -1), EPackageError);

  list.clear();
  index.LoadAll(list);
  EXPECT_EQ(list.size(), 4u);
  index.LoadAll(list);  // once until Reset
  EXPECT_EQ(list.size(), 4u);
  // After Reset the four templates are appended to those already in the vector, hence 8.
  index.Reset();
  index.LoadAll(list);
  EXPECT_EQ(list.size(), 8u);
}

TEST_F(TemplateIndex, RemoveItemTakesTheFirstMatchOfSimplesThenDobles) {
  Write(
      "<Simples><item Filename=\"a.nvb\" BShapeCounterH=\"1\" BShapeCounterV=\"0\" "
      "Auto=\"-1\"/></Simples>"
      "<Dobles><item Filename=\"A.NVB\" BShapeCounterH=\"1\" BShapeCounterV=\"0\" "
      "Auto=\"-1\"/></Dobles>");
  TIndex index(File());
  // Names match without regard to case, so both entries qualify, but one call removes one entry.
  // The "A" left over is the spelling in Dobles, which shows that Simples was searched first.
  EXPECT_TRUE(index.RemoveItem("A.nvb"));
  std::vector<TTemplateInfo> list;
  index.ListTemplates(list, 0, true, -1);
  EXPECT_THAT(Names(list), ::testing::ElementsAre("A"));
  index.RemoveItem("a.nvb");
  list.clear();
  index.ListTemplates(list, 0, true, -1);
  EXPECT_TRUE(list.empty());
}

TEST_F(TemplateIndex, RemoveItemFindsTheSectionsOfSpreadsWithAHiddenHalfToo) {
  Write(
      "<Dobles></Dobles><Primera_pagina><item Filename=\"p.nvb\" BShapeCounterH=\"1\" "
      "BShapeCounterV=\"0\" Auto=\"-1\"/></Primera_pagina>"
      "<Dobles_no_editable><item Filename=\"n.nvb\" BShapeCounterH=\"1\" BShapeCounterV=\"0\" "
      "Auto=\"-1\"/></Dobles_no_editable>");
  TIndex index(File());
  for (const char* name : {"P.NVB", "n.nvb"}) EXPECT_TRUE(index.RemoveItem(name)) << name;
  std::vector<TTemplateInfo> list;
  index.LoadAll(list);
  EXPECT_TRUE(list.empty());
}

TEST_F(TemplateIndex, BadContentRaisesTheReadersError) {
  Write(
      "<Simples><item Filename=\"x.nvb\" BShapeCounterH=\"many\" BShapeCounterV=\"0\" "
      "Auto=\"-1\"/></Simples>");
  TIndex index(File());
  std::vector<TTemplateInfo> list;
  // The constructor accepts the file; the count that is no number raises the error when the
  // section is listed.
  EXPECT_THROW(index.ListSimples(list, true, -1), platform::EConvertError);

  WriteFileBytes(File(), "<index><Simples></index>");
  // Built outside the expectation, so here too the broken XML must surface in the listing and not
  // in the constructor.
  TIndex malformed(File());
  EXPECT_ANY_THROW(malformed.ListSimples(list, true, -1));
}

}  // namespace
}  // namespace packages
