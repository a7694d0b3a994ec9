/*
 * Checks the two ways pictures reach a project's ima_src folder: from the installation's resource
 * folders and from a template's folder. The fixture points the shared resources directory at a
 * temporary one, so the tests can lay out their own files there. Each test builds its sources,
 * makes one facade call and reads the copies back through Picture.
 */
#include <gtest/gtest.h>

#include "facade_fixture.h"
#include "packages/template_package.h"

namespace {

namespace fs = std::filesystem;

class FacadeArchiveCopies : public editortest::FacadeFixture {
 protected:
  // Initialised before the constructor body redirects the directory, so it holds the previous one,
  // which the destructor puts back for later tests.
  const fs::path FResources = packages::TNVT::GetResourcesDir();
  FacadeArchiveCopies() { packages::TNVT::SetResourcesDir(dir_ / "recursos"); }
  ~FacadeArchiveCopies() override { packages::TNVT::SetResourcesDir(FResources); }
  fs::path Project() const { return dir_ / "proyecto"; }
  std::string Picture(const std::string& name) const {
    return testsupport::ReadFileBytes(Project() / "ima_src" / name);
  }
};

TEST_F(FacadeArchiveCopies, TheInstallationsResourcesAreCopiedOverThePicturesOfTheProject) {
  for (const auto& [folder, name] : {std::pair{"CLIPARTS", "flor.png"},
                                     {"METAFILES", "fle.emf"},
                                     {"FRAMES", "marco.png"},
                                     {"MASKS", "nube.png"}}) {
    fs::create_directories(dir_ / "recursos" / folder);
    // Each file holds its folder's name, so the content read back tells where the copy came from.
    testsupport::WriteFileBytes(dir_ / "recursos" / folder / name, folder);
  }
  fs::create_directories(Project() / "ima_src");
  testsupport::WriteFileBytes(Project() / "ima_src" / "flor.png", "old");
  Facade.CopyResourcesToPackage(Project());
  EXPECT_EQ(Picture("flor.png"), "CLIPARTS");
  EXPECT_EQ(Picture("fle.emf"), "METAFILES");
  EXPECT_EQ(Picture("marco.png"), "FRAMES");
  EXPECT_EQ(Picture("nube.png"), "MASKS");
}

TEST_F(FacadeArchiveCopies, TheTemplatesPicturesComeFromItsFirstPageTemplateBackgroundsAndCovers) {
  const fs::path folder = dir_ / "plantilla";
  MakeResourcePackage(folder / "a.nvb", {{"ima_src/pagina.jpg", "page"}});
  // This package comes second by name, so its picture must stay out, whereas both covers below are
  // unpacked.
  MakeResourcePackage(folder / "b.nvb", {{"ima_src/otra.jpg", "second"}});
  MakeResourcePackage(folder / "tapes" / "t1.nvb", {{"ima_src/tapa1.jpg", "cover 1"}});
  MakeResourcePackage(folder / "tapes" / "t2.nvb", {{"ima_src/tapa2.jpg", "cover 2"}});
  fs::create_directories(folder / "fondos" / "low");
  testsupport::WriteFileBytes(folder / "fondos" / "low" / "cielo.jpg", "sky");
  Facade.UnpackTemplateImages(folder, Project());
  EXPECT_EQ(Picture("pagina.jpg"), "page");
  EXPECT_FALSE(fs::exists(Project() / "ima_src" / "otra.jpg"));
  EXPECT_EQ(Picture("cielo.jpg"), "sky");
  EXPECT_EQ(Picture("tapa1.jpg"), "cover 1");
  EXPECT_EQ(Picture("tapa2.jpg"), "cover 2");
}

}  // namespace
