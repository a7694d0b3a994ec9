#include <gtest/gtest.h>

#include "album/document/document.h"
#include "facade_fixture.h"
#include "packages/project_package.h"

namespace {

namespace fs = std::filesystem;

class FacadeOpenSave : public editortest::FacadeFixture {};

TEST_F(FacadeOpenSave, ATemplateOpensIntoANewAlbumWithTheTemplatesPages) {
  const fs::path file = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  Facade.OpenTemplate(file, &Host, nullptr);
  album::TDocument* album = Facade.GetDocument();
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(albumtest::Kinds(*album), "SC|EE|EE");
  EXPECT_EQ(Host.Shown, album);
  EXPECT_TRUE(album->Untitled());
  EXPECT_FALSE(album->IsLoaded());
  ASSERT_NE(Facade.GetTemplatePackage(), nullptr);
  EXPECT_EQ(Facade.GetProjectPackage(), nullptr);
  EXPECT_TRUE(Dialogs.Errors.empty());
}

TEST_F(FacadeOpenSave, ASavedAlbumReopensWithTheSameDefinition) {
  const fs::path file = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  Facade.OpenTemplate(file, &Host, nullptr);
  ASSERT_TRUE(Facade.SaveProject(dir_ / "Viaje.nvc", false));
  const fs::path store = dir_ / "Viaje.nvc2";
  ASSERT_TRUE(fs::is_regular_file(store));
  EXPECT_FALSE(Facade.GetDocument()->Untitled());
  EXPECT_TRUE(Facade.GetDocument()->IsLoaded());
  const std::string saved =
      testsupport::ReadFileBytes(Facade.GetDocument()->WorkFolder() / "Viaje.def");
  Facade.CloseProject();
  EXPECT_EQ(Facade.GetDocument(), nullptr);
  EXPECT_EQ(Host.Shown, nullptr);

  int32_t resultCode = 0;
  Facade.OpenProject(store, dir_.path(), false, Host, nullptr, resultCode);
  album::TDocument* album = Facade.GetDocument();
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(albumtest::Kinds(*album), "SC|EE|EE");
  ASSERT_NE(Facade.GetProjectPackage(), nullptr);
  EXPECT_EQ(testsupport::ReadFileBytes(packages::TNVC::GetWorkDir() / "Viaje" / "Viaje.def"),
            saved);
}

}  // namespace
