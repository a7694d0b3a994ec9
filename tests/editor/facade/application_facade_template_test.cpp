/*
 * Checks what opening a template does besides creating the album: it returns the cover growth,
 * sets up and fills the resource browsers, and chooses the placeholder picture. MakeTemplate
 * writes a template with the given info text, OpenTemplate unpacks it into the cache folder that
 * Cache names, and TRecordingBrowsers keeps the calls it receives for comparison. Many tests pass
 * no host, since the browsers are filled without one. The last test covers how a stored template
 * name becomes a file in the templates folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/effects/void_ima.h"
#include "editor/facade/resource_browsers.h"
#include "facade_fixture.h"
#include "packages/template_package.h"

namespace {

namespace fs = std::filesystem;
using editor::TBrowserKind;

// Records how the facade sets up and fills the browsers.
class TRecordingBrowsers : public editor::IResourceBrowsers {
 public:
  // Kept in call order, because the order of the browsers is part of what is checked.
  std::vector<editor::TBrowserSetup> Setups;
  std::vector<std::string> Loads;  // "kind: extensions, signed" or "kind: files, signed"
  // The answer given for a folder's config, whatever the file contains; a test sets it before
  // opening the template.
  std::vector<std::string> ConfigNames;

  void Prepare(const editor::TBrowserSetup& setup) override { Setups.push_back(setup); }
  void LoadFolder(TBrowserKind kind, const std::vector<std::string>& extensions,
                  bool signedOnly) override {
    // The kind is written as its enumerator's number, so the expected texts depend on the order in
    // which TBrowserKind declares its values.
    std::string text = std::to_string(static_cast<int>(kind)) + ":";
    for (const std::string& extension : extensions) text += " " + extension;
    Loads.push_back(text + (signedOnly ? ", signed" : ""));
  }
  void LoadFileList(TBrowserKind kind, const std::vector<fs::path>& files,
                    bool signedOnly) override {
    std::string text = std::to_string(static_cast<int>(kind)) + ":";
    for (const fs::path& file : files) text += " " + file.string();
    Loads.push_back(text + (signedOnly ? ", signed" : ""));
  }
  std::vector<std::string> ReadFolderConfigNames(const fs::path&) override { return ConfigNames; }
};

class FacadeTemplate : public editortest::FacadeFixture {
 protected:
  FacadeTemplate() { Facade.SetResourceBrowsers(&Browsers); }
  fs::path Cache(const std::string& name) const {
    return packages::TNVT::GetUserTemplatesDir() / name;
  }

  TRecordingBrowsers Browsers;
};

TEST_F(FacadeTemplate, CoverGrowthComesFromTemplatesOfVersion4On) {
  // Below version 4 the growth keys are ignored even when present, and the result is 0, -1, -1.
  // Version 3 has two of the keys and still gives these values; version 4 gives 2.5, 20 and 300.
  const struct {
    const char* name;
    const char* info;
    editor::TCoverGrowth growth;
  } cases[] = {
      {"version 1", "id=A\r\nversion=1\r\nextracover_perpage=2.5\r\n", {0, -1, -1}},
      {"version 3",
       "id=B\r\nversion=3\r\nextracover_perpage=2.5\r\nbase_pagenum=20\r\n",
       {0, -1, -1}},
      {"version 4",
       "id=C\r\nversion=4\r\nextracover_perpage=2.5\r\nbase_pagenum=20\r\nbase_cover_width=300\r\n",
       {2.5f, 20, 300}},
  };
  for (const auto& c : cases) {
    // Character 3 of the info text is the letter after "id=", so the cases are named tA, tB and tC
    // and each gets its own cache folder.
    const std::string name = std::string("t") + c.info[3];
    const editor::TCoverGrowth growth =
        Facade.OpenTemplate(MakeTemplate(name, c.info), nullptr, nullptr);
    EXPECT_FLOAT_EQ(growth.ExtraCoverWidthPerPage, c.growth.ExtraCoverWidthPerPage) << c.name;
    EXPECT_EQ(growth.BasePageNumber, c.growth.BasePageNumber) << c.name;
    EXPECT_FLOAT_EQ(growth.BaseCoverWidth, c.growth.BaseCoverWidth) << c.name;
    // Without a host no album is created, yet the growth is still returned.
    EXPECT_EQ(Facade.GetDocument(), nullptr) << c.name;
    Facade.CloseProject();
    // Removes the content folder so that the next case does not start with files from this one.
    fs::remove_all(dir_ / "content");
  }
}

TEST_F(FacadeTemplate, TheBrowsersAreSetUpInTheirOrderWithTheirFoldersAndDragObjects) {
  // The inner packages are written to disk first, because their finished bytes are then stored as
  // entries of the template.
  MakeResourcePackage(dir_ / "page" / "t1.nvb", {{"thumbs/t1.jpg", "thumb"}});
  MakeResourcePackage(dir_ / "cover" / "c1.nvb", {{"thumbs/c1.jpg", "cover"}});
  const fs::path file =
      MakeTemplate("viaje", "id=V\r\nversion=2\r\n", {"SC", "EE"},
                   {{"plantilles/t1.nvb", testsupport::ReadFileBytes(dir_ / "page" / "t1.nvb")},
                    {"tapes/c1.nvb", testsupport::ReadFileBytes(dir_ / "cover" / "c1.nvb")}});
  Facade.OpenTemplate(file, &Host, nullptr);
  const fs::path cache = Cache("viaje");
  // Listed in the order in which Prepare must be called. The first four folders lie in the
  // template's own cache and the other four in the installation's resources. User templates alone
  // can be deleted, frames and masks turn to the cell, and masks alone are shown as silhouettes.
  const struct {
    TBrowserKind kind;
    fs::path folder;
    const char* dragClass;
    bool canDelete, turn, silhouette;
  } expected[] = {
      {TBrowserKind::Templates, cache / "plantilles" / ".thumbs", "TDOPageTemplate", false, false,
       false},
      {TBrowserKind::UserTemplates, cache / "my_templates" / ".thumbs", "TDOPageTemplate", true,
       false, false},
      {TBrowserKind::Covers, cache / "tapes" / ".thumbs", "TDOPageTemplate", false, false, false},
      {TBrowserKind::Backgrounds, cache / "fondos" / "low", "TDOFondo", false, false, false},
      {TBrowserKind::Cliparts, packages::TNVT::GetClipartsDir(), "TDOClipartShape", false, false,
       false},
      {TBrowserKind::Shapes, packages::TNVT::GetMetafilesDir(), "TDOFormasShape", false, false,
       false},
      {TBrowserKind::Frames, packages::TNVT::GetFramesDir(), "TDOFXFrame", false, true, false},
      {TBrowserKind::Masks, packages::TNVT::GetMasksDir(), "TDOFXMascara", false, true, true},
  };
  // Stops the test on a different count, because the loop indexes Setups by the length of the
  // expected table.
  ASSERT_EQ(Browsers.Setups.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    const editor::TBrowserSetup& setup = Browsers.Setups[i];
    EXPECT_EQ(setup.Kind, expected[i].kind) << i;
    EXPECT_EQ(setup.Folder, expected[i].folder) << i;
    EXPECT_EQ(setup.DragObjectClass, expected[i].dragClass) << i;
    EXPECT_EQ(setup.CanDelete, expected[i].canDelete) << i;
    EXPECT_EQ(setup.TurnToCell, expected[i].turn) << i;
    EXPECT_EQ(setup.Silhouette, expected[i].silhouette) << i;
  }
  // The pictures from the thumbs folder inside each package end up in the .thumbs folder that the
  // browser was pointed at.
  EXPECT_EQ(testsupport::ReadFileBytes(cache / "plantilles" / ".thumbs" / "t1.jpg"), "thumb");
  EXPECT_EQ(testsupport::ReadFileBytes(cache / "tapes" / ".thumbs" / "c1.jpg"), "cover");
  // The template brings no such folder, so opening it has to create one.
  EXPECT_TRUE(fs::is_directory(cache / "my_templates"));
  // The title left by the last progress report: reading the covers ends the sequence here.
  EXPECT_EQ(Progress.Title, "Leyendo tapas (0%)");
}

TEST_F(FacadeTemplate, OnlyTemplatesFromVersion2OnShowSignedCoversAndBackgrounds) {
  // The two cases differ in kinds 2 and 3, which gain the signed restriction with version 2. Kinds
  // 0 and 1 stay unrestricted in both, and kinds 4 to 7 are restricted in both.
  const struct {
    const char* info;
    std::vector<std::string> loads;
  } cases[] = {
      {"id=A\r\nversion=1\r\n",
       {"0: .PNG .JPG .BMP .TIF", "1: .PNG .JPG .BMP .TIF", "2: .PNG .JPG .BMP .TIF",
        "3: .PNG .JPG .BMP .TIF", "4: .PNG .JNG, signed", "5: .WMF .EMF, signed",
        "6: .PNG .JNG .MNG, signed", "7: .PNG .JNG, signed"}},
      {"id=B\r\nversion=2\r\n",
       {"0: .PNG .JPG .BMP .TIF", "1: .PNG .JPG .BMP .TIF", "2: .PNG .JPG .BMP .TIF, signed",
        "3: .PNG .JPG .BMP .TIF, signed", "4: .PNG .JNG, signed", "5: .WMF .EMF, signed",
        "6: .PNG .JNG .MNG, signed", "7: .PNG .JNG, signed"}},
  };
  for (const auto& c : cases) {
    // Drops the loads of the previous case, since the whole list is compared.
    Browsers.Loads.clear();
    Facade.OpenTemplate(MakeTemplate(std::string("s") + c.info[3], c.info), nullptr, nullptr);
    EXPECT_EQ(Browsers.Loads, c.loads) << c.info;
    Facade.CloseProject();
    fs::remove_all(dir_ / "content");
  }
}

TEST_F(FacadeTemplate, ABackgroundsConfigListsThemInItsOrderByFileNameOnly) {
  // zeta before alfa shows that the config's order is kept and not sorted. The path with parent
  // folders is cut to secreto.jpg, and the entries ".." and "" are dropped because they name no
  // file.
  Browsers.ConfigNames = {"zeta.jpg", "alfa.jpg", "../../../secreto.jpg", "..", ""};
  Facade.OpenTemplate(MakeTemplate("fondo", "id=F\r\nversion=2\r\n", {"SC", "EE"},
                                   {{"fondos/config.txt", "<items/>"}}),
                      nullptr, nullptr);
  const fs::path low = Cache("fondo") / "fondos" / "low";
  // The fourth load is the one for backgrounds. It now lists files below fondos/low instead of
  // extensions, and it stays signed because the template has version 2.
  EXPECT_EQ(Browsers.Loads[3], "3: " + (low / "zeta.jpg").string() + " " +
                                   (low / "alfa.jpg").string() + " " +
                                   (low / "secreto.jpg").string() + ", signed");
}

TEST_F(FacadeTemplate, TheTemplatesOwnPlaceholderReplacesTheGenericOne) {
  // This template brings no voidima.png, so the generic placeholder stays in use.
  Facade.OpenTemplate(MakeTemplate("simple", "id=S\r\n"), nullptr, nullptr);
  EXPECT_EQ(album::TVoidIma::GetDefVoidImaPath(), album::TVoidIma::GetDefGenericVoidImaPath());
  Facade.CloseProject();
  fs::remove_all(dir_ / "content");
  const fs::path own = Cache("propio") / "voidima.png";
  // Storing the generic picture's bytes under the template's own name gives a readable image; the
  // check is on the path, which must point into the cache.
  Facade.OpenTemplate(
      MakeTemplate("propio", "id=P\r\n", {"SC"},
                   {{"voidima.png",
                     testsupport::ReadFileBytes(album::TVoidIma::GetDefGenericVoidImaPath())}}),
      nullptr, nullptr);
  EXPECT_EQ(album::TVoidIma::GetDefVoidImaPath(), own.string());
  // The path is static and outlives the fixture, so it is set back for the tests that follow.
  album::TVoidIma::SetDefVoidImaPath(album::TVoidIma::GetDefGenericVoidImaPath());
}

TEST(FacadeTemplateName, AProjectsTemplateIsTakenByItsFileNameOnly) {
  const fs::path folder = "/plantillas";
  // Folders in the stored name are dropped, whether written with slashes or backslashes, so
  // C:\Archivos\plantillas\boda.nvt becomes boda.nvt in the given folder. With version2 set, a 2
  // is added to the extension. For a name found in neither form, the plain path is still returned.
  const struct {
    const char* stored;
    bool version2;
    const char* file;
  } cases[] = {
      {"boda.nvt", false, "/plantillas/boda.nvt"},
      {"boda.nvt", true, "/plantillas/boda.nvt2"},
      {"C:\\Archivos\\plantillas\\boda.nvt", false, "/plantillas/boda.nvt"},
      {"../../etc/boda.nvt", false, "/plantillas/boda.nvt"},
      {"/etc/boda.nvt", false, "/plantillas/boda.nvt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(editor::ApplicationFacadeHE::TemplateFileIn(folder, c.stored, c.version2),
              fs::path(c.file))
        << c.stored;
  // These names leave nothing, or just "..", after the last separator. Joined to the folder they
  // would not name a file in it, so the call throws.
  for (const char* stored : {"", "..", "C:\\plantillas\\.."})
    EXPECT_THROW(editor::ApplicationFacadeHE::TemplateFileIn(folder, stored, false),
                 std::runtime_error)
        << stored;
}

}  // namespace
