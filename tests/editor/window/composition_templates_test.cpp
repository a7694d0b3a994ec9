// The page templates the automatic fillings get from the editor, from a real template index.
#include "editor/window/composition_templates.h"

#include <gtest/gtest.h>

#include "album/document/document.h"
#include "album/filling/plan_template.h"
#include "packages/template_index.h"
#include "packages/template_package.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;

// An index of single pages and spreads, some not meant for the automatic composition:
// name, landscapes, portraits, automatic.
std::string IndexWithTemplates(const fs::path& folder) {
  // The four single pages come first and in this order, so the tests can tell which entry a choice
  // by position lands on: dos and dos_vertical are the automatic pages of two photos, the other
  // two are manual.
  packages::TIndex index(folder / "index.xml");
  index.AddSimple("dos", 2, 0, true);
  index.AddSimple("dos_vertical", 1, 1, true);
  index.AddSimple("dos_manual", 0, 2, false);
  index.AddSimple("cuatro_manual", 0, 4, false);
  // The section for double pages may not exist in a fresh index, and appending an item to a null
  // node would add nothing, so it is created on demand.
  pugi::xml_node doubles = index.FindSection("Dobles");
  if (!doubles) doubles = index.AddSection("Dobles");
  for (const auto& [name, landscapes, portraits] :
       {std::tuple{"doble_tres", 3, 0}, std::tuple{"doble_tres_vertical", 1, 2}}) {
    pugi::xml_node item = doubles.append_child("item");
    item.append_attribute("Filename") = name;
    item.append_attribute("BShapeCounterH") = landscapes;
    item.append_attribute("BShapeCounterV") = portraits;
    item.append_attribute("Auto") = "-1";
  }
  // The bytes are read back from the file, so the index has to be saved before the return.
  index.Save();
  return testsupport::ReadFileBytes(folder / "index.xml");
}

class CompositionTemplates : public editortest::WindowFixture {
 protected:
  // One index serves both ways of reaching templates: the file in dir_/index is opened directly by
  // the first test, while its text in Index is packed into a product template by the second.
  CompositionTemplates() {
    fs::create_directories(dir_ / "index");
    Index = IndexWithTemplates(dir_ / "index");
  }
  std::string Index;
};

TEST_F(CompositionTemplates, APlanGetsATemplateOfItsPhotosPreferringItsPortraits) {
  // With two photos and one portrait, dos and dos_vertical both fit but dos_vertical has that
  // portrait, so one is offered. With two portraits no automatic page matches, as dos_manual is
  // manual, so both automatic pages are offered.
  const struct {
    const char* Name;
    int Photos;
    int Portraits;
    bool Spread;
    int Offered;  // how many the random choice is given
    const char* File;
  } cases[] = {
      {"the one of the portraits", 2, 1, false, 1, "dos_vertical"},
      {"any automatic one without it", 2, 2, false, 2, "dos_vertical"},
      {"the others only when no automatic one has the photos", 4, 0, false, 1, "cuatro_manual"},
      {"a spread from the double pages", 3, 2, true, 1, "doble_tres_vertical"},
      {"none of the photos", 5, 0, false, 0, nullptr},
      {"no spread of the photos", 2, 1, true, 0, nullptr},
  };
  auto index = std::make_shared<packages::TIndex>(dir_ / "index" / "index.xml");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts at 0 for each row, so a row without candidates passes when the choice is never
    // called.
    int offered = 0;
    // Taking the last candidate replaces the random choice with a fixed one: of the two offered in
    // the second row, index 1 is dos_vertical.
    const editor::TCompositionTemplates templates(index, dir_ / "plantilles", [&](int count) {
      offered = count;
      return count - 1;
    });
    const std::unique_ptr<album::IPlanTemplate> chosen =
        templates.Pick(Document(), c.Photos, c.Portraits, c.Spread);
    EXPECT_EQ(offered, c.Offered);
    if (!c.File) {
      EXPECT_EQ(chosen, nullptr);
      continue;
    }
    ASSERT_NE(chosen, nullptr);
    // The index holds bare names; the chosen template has the templates folder in front and the
    // .nvb extension behind.
    EXPECT_EQ(chosen->FileName(), (dir_ / "plantilles" / (std::string(c.File) + ".nvb")).string());
  }
}

TEST_F(CompositionTemplates, TheOpenAlbumAsksTheTemplatesOfItsProduct) {
  // The product template has to be replaced before the album is opened, because the templates
  // folder asked for below belongs to the package of the open album.
  Template = MakeTemplate("auto", "id=T-2\r\nversion=1\r\n", {"SC", "EE", "EE"},
                          {{"plantilles/index.xml", Index}});
  OpenNewAlbum();
  ASSERT_NE(Facade.GetTemplatePackage(), nullptr);
  const fs::path folder = Facade.GetTemplatePackage()->GetTemplatesDir();

  std::unique_ptr<album::IPlanTemplate> chosen;
  ASSERT_TRUE(Album().OnPlanTemplateRequest);
  // Three photos with two portraits on a spread leave doble_tres_vertical as the one preferred
  // candidate, so the result is fixed although the editor's own choice is in use here.
  Album().OnPlanTemplateRequest(3, 2, chosen, true);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->FileName(), (folder / "doble_tres_vertical.nvb").string());

  ASSERT_TRUE(Album().OnTemplateFileRequest);
  // chosen still holds the spread from the previous request, so the check below also shows that
  // the handler replaces it.
  Album().OnTemplateFileRequest((folder / "dos.nvb").string(), chosen);
  ASSERT_NE(chosen, nullptr);
  EXPECT_EQ(chosen->FileName(), (folder / "dos.nvb").string());
}

}  // namespace
