#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../../foundation/installation_fixture.h"
#include "album/album_test_support.h"
#include "editor/facade/application_facade_he.h"
#include "engine/raster/png_helpers.h"
#include "facade_fakes.h"
#include "packages/resource_package.h"
#include "packages/template_package.h"
#include "persist/persist_manager.h"
#include "platform/bitmap32.h"
#include "support/files.h"

namespace editortest {

// A facade of its own with recording windows, over a sample installation, and the program's
// writers to make the packages it opens.
class FacadeFixture : public albumtest::AlbumTest {
 protected:
  FacadeFixture() {
    // The templates cache lives for the whole run: each test starts without one.
    std::filesystem::remove_all(packages::TNVT::GetUserTemplatesDir());
    platform::TBitmap32 placeholder(8, 8);
    placeholder.Clear(0xFF808080);
    const std::filesystem::path generic =
        Installation.Bin() / ".." / "recursos" / "udocument" / "voidima.png";
    std::filesystem::create_directories(generic.parent_path());
    engine::SaveBitmap32ToPngFile(placeholder, generic, false, 6);
    Facade.SetProgressView(&Progress);
    Facade.SetDialogs(&Dialogs);
  }
  ~FacadeFixture() override { Facade.CloseProject(); }

  // A product template written by the program: an album of the pages (a single cover and two
  // spreads unless told),
  // saved by the persistence manager, packed as the template's resource package "<name>.nvb"
  // with the template's folders and "info.txt", and packed as "<name>.nvt".
  // Files (name, bytes) go into the template beside its own.
  using TFiles = std::vector<std::pair<std::string, std::string>>;
  std::filesystem::path MakeTemplate(const std::string& name, const std::string& info,
                                     const std::vector<std::string>& pages = {"SC", "EE", "EE"},
                                     const TFiles& files = {}) {
    albumtest::AddPages(Document(), pages);
    Document().SetDefName(album::TDocument::MakeTempDefName());
    Document().OpenWorkDir(packages::TNVB::GetWorkDir() / Document().DefName());
    persist::TProjectStoreInfo store;
    store.TemplateVersion = 1;
    persist::TPersistManager::GetInstance().SaveProject(Document(), dir_ / (name + ".nvc2"), store,
                                                        false, false, false);
    const std::filesystem::path content = dir_ / "content";
    std::filesystem::create_directories(content);
    std::string packed;
    packages::TNVB().Pack(content / (name + ".nvb"), Document().WorkFolder(), true, packed);
    testsupport::WriteFileBytes(content / "info.txt", info);
    for (const char* folder : {"plantilles", "tapes", "fondos"})
      std::filesystem::create_directories(content / folder);
    for (const auto& [file, bytes] : files) {
      std::filesystem::create_directories((content / file).parent_path());
      testsupport::WriteFileBytes(content / file, bytes);
    }
    packages::TNVT nvt;
    nvt.UnpackedFolder = content;
    nvt.ReadyToPack = true;
    nvt.Pack(dir_ / (name + ".nvt"), content, true, packed);
    Definition = testsupport::ReadFileBytes(Document().WorkFolder() / (name + ".def"));
    NewDocument();
    return dir_ / (name + ".nvt");
  }

  // A resource package of the files (name, bytes), as the program packs one.
  void MakeResourcePackage(const std::filesystem::path& target, const TFiles& files) {
    const std::filesystem::path source = dir_ / "source" / target.stem();
    for (const auto& [file, bytes] : files) {
      std::filesystem::create_directories((source / file).parent_path());
      testsupport::WriteFileBytes(source / file, bytes);
    }
    std::filesystem::create_directories(target.parent_path());
    std::string packed;
    packages::TNVB().Pack(target, source, true, packed);
  }

  foundation::TestInstallation Installation;
  editor::ApplicationFacadeHE Facade;
  TRecordingProgress Progress;
  TScriptedDialogs Dialogs;
  TRecordingHost Host;
  std::string Definition;  // the definition of the template's album
};

}  // namespace editortest
