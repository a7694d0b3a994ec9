/*
 * Checks the life of an album through the facade: opened from a template, saved, closed and opened
 * again from its project store. Further tests cover how the template named by a project is looked
 * up in a templates folder, and what CreateDocumentView does with a definition it cannot read or
 * an empty name. The fixture's Host and Dialogs record what was shown, released and reported, so
 * the tests can check the failing paths too.
 */
#include <gtest/gtest.h>

#include "album/document/document.h"
#include "facade_fixture.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "persist/persist_manager.h"
#include "support/files.h"

namespace {

using editor::ApplicationFacadeHE;

namespace fs = std::filesystem;

class FacadeOpenSave : public editortest::FacadeFixture {};

TEST_F(FacadeOpenSave, ATemplateOpensIntoANewAlbumWithTheTemplatesPages) {
  const fs::path file = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  Facade.OpenTemplate(file, &Host, nullptr);
  album::TDocument* album = Facade.GetDocument();
  ASSERT_NE(album, nullptr);
  EXPECT_EQ(albumtest::Kinds(*album), "SC|EE|EE");
  EXPECT_EQ(Host.Shown, album);
  // An album made from a template has no saved project yet: it is untitled, not loaded, and has a
  // template package but no project package.
  EXPECT_TRUE(album->Untitled());
  EXPECT_FALSE(album->IsLoaded());
  ASSERT_NE(Facade.GetTemplatePackage(), nullptr);
  EXPECT_EQ(Facade.GetProjectPackage(), nullptr);
  EXPECT_TRUE(Dialogs.Errors.empty());
}

TEST_F(FacadeOpenSave, ASavedAlbumReopensWithTheSameDefinition) {
  const fs::path file = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  Facade.OpenTemplate(file, &Host, nullptr);
  // The target ends in .nvc, but the store is written under the .nvc2 name, as the next lines
  // check.
  ASSERT_TRUE(Facade.SaveProject(dir_ / "Viaje.nvc", false));
  const fs::path store = dir_ / "Viaje.nvc2";
  ASSERT_TRUE(fs::is_regular_file(store));
  EXPECT_FALSE(Facade.GetDocument()->Untitled());
  EXPECT_TRUE(Facade.GetDocument()->IsLoaded());
  // Read before CloseProject, since the document, and with it the way to its work folder, is gone
  // afterwards.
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
  // Reopening unpacks the definition below the work directory in a folder named after the store;
  // it must match the saved one byte for byte.
  EXPECT_EQ(testsupport::ReadFileBytes(packages::TNVC::GetWorkDir() / "Viaje" / "Viaje.def"),
            saved);
}

}  // namespace

namespace {

namespace fs = std::filesystem;

class FacadeProjectTemplate : public editortest::FacadeFixture {
 protected:
  // A project store that names its template by a path leading out of any templates folder.
  fs::path StoreNaming(const std::string& templatePath) {
    albumtest::AddPages(Document(), {"SC"});
    Document().SetDefName(album::TDocument::MakeTempDefName());
    // The definition name is set first because the work folder is derived from it.
    Document().OpenWorkDir(packages::TNVB::GetWorkDir() / Document().DefName());
    persist::TProjectStoreInfo info;
    info.TemplateVersion = 1;
    info.TemplateFile = templatePath;
    const fs::path store = dir_ / "viaje.nvc2";
    persist::TPersistManager::GetInstance().SaveProject(Document(), store, info, false, false,
                                                        false);
    return store;
  }
};

TEST_F(FacadeProjectTemplate,
       TheTemplateAProjectNamesIsFoundInTheFolderOrTheFirstSubfolderThatHasIt) {
  // The stored path leads to a file that exists in secreto, so a lookup that followed it would
  // succeed. Both calls below must return false all the same, because just the name boda.nvt
  // counts.
  const fs::path store = StoreNaming("../secreto/boda.nvt");
  const fs::path templates = dir_ / "plantillas";
  fs::create_directories(templates / "albumes");
  fs::create_directories(dir_ / "secreto");
  testsupport::WriteFileBytes(dir_ / "secreto" / "boda.nvt", "outside");
  // Appending an empty name adds a trailing separator. Path comparison takes it into account, so
  // the expected folder at the end is built in the same way.
  fs::path folder = templates / "";
  EXPECT_FALSE(ApplicationFacadeHE::FindProjectFile(store, folder, false));
  EXPECT_FALSE(ApplicationFacadeHE::FindProjectFile(store, folder, true));
  testsupport::WriteFileBytes(templates / "boda.nvt", "here");
  EXPECT_TRUE(ApplicationFacadeHE::FindProjectFile(store, folder, false));
  // With true as the last argument the plain boda.nvt one level up does not satisfy the search;
  // the packed file in the subfolder does, and the call changes folder to that subfolder.
  testsupport::WriteFileBytes(templates / "albumes" / "boda.nvt2", "packed");
  EXPECT_TRUE(ApplicationFacadeHE::FindProjectFile(store, folder, true));
  EXPECT_EQ(folder, templates / "albumes" / "");
}

// The catalogue's download keeps its ".nvt2" name; the project names the ".nvt" form.
TEST_F(FacadeProjectTemplate, ATemplateDownloadedInItsPackedFormIsTheProjectsTemplate) {
  const fs::path store = StoreNaming("boda.nvt");
  const fs::path templates = dir_ / "plantillas";
  fs::create_directories(templates);
  testsupport::WriteFileBytes(templates / "boda.nvt2", "packed");
  fs::path folder = templates / "";
  EXPECT_TRUE(ApplicationFacadeHE::FindProjectFile(store, folder, false));
  EXPECT_EQ(ApplicationFacadeHE::TemplateFileIn(templates, "boda.nvt", false),
            templates / "boda.nvt2");
  // Once both forms exist the plain one wins; the packed one is the fallback when the plain name
  // is absent.
  testsupport::WriteFileBytes(templates / "boda.nvt", "plain");
  EXPECT_EQ(ApplicationFacadeHE::TemplateFileIn(templates, "boda.nvt", false),
            templates / "boda.nvt");
}

}  // namespace

namespace {

class FacadeDocumentView : public editortest::FacadeFixture {};

TEST_F(FacadeDocumentView, AnAlbumThatCannotBeReadIsToldAndLeavesNoDocument) {
  // The folder falta is not created, so reading the definition has to fail.
  const fs::path missing = dir_ / "falta" / "album.nvb";
  EXPECT_THROW(Facade.CreateDocumentView("album", Host, nullptr, false, missing),
               std::runtime_error);
  ASSERT_EQ(Dialogs.Errors.size(), 1u);
  // Searching backwards from position 0 can match at the start alone, so this tests the prefix and
  // leaves the rest of the message, the reason, open.
  EXPECT_EQ(Dialogs.Errors[0].rfind("<ERROR:Imposible abrir el proyecto:>\r\n", 0), 0u)
      << Dialogs.Errors[0];
  EXPECT_EQ(Host.Shown, nullptr);
  // The host is told to release once even though the opening failed.
  EXPECT_EQ(Host.Releases, 1);
}

// An empty name is no error: the call returns null without a dialog or an exception.
TEST_F(FacadeDocumentView, AnEmptyDefinitionNameGivesNoDocument) {
  EXPECT_EQ(Facade.CreateDocumentView("", Host, nullptr, false, dir_ / "album.nvb"), nullptr);
  EXPECT_TRUE(Dialogs.Errors.empty());
  EXPECT_EQ(Host.Shown, nullptr);
}

}  // namespace
