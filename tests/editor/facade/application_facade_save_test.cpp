/*
 * Checks the rules and the sequence of saving a project. The static rules, on the store's name and
 * the free space, are tested with tables. The base facade's SaveProject is run around a fake
 * writer to show what happens before and after the write: the question about overwriting, the
 * progress window and the album's state. Last, real stores are saved and reopened to see that the
 * free-space rule is applied before the write.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "album/document/document.h"
#include "editor/facade/application_facade.h"
#include "editor/facade/application_facade_he.h"
#include "editor/facade/zip_errorexception2.h"
#include "facade_fakes.h"
#include "facade_fixture.h"
#include "platform/memory_stream.h"
#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using editor::ApplicationFacadeHE;

TEST(FacadeSaveRules, AnOldProjectNameBecomesAProjectStore) {
  // Just the old extension gets a 2 appended, whatever its case, and the case is kept: .NVC
  // becomes .NVC2. Other extensions, and names without one, pass unchanged.
  const struct {
    const char* target;
    const char* saved;
  } cases[] = {
      {"/home/u/Viaje.nvc", "/home/u/Viaje.nvc2"},  {"/home/u/Viaje.NVC", "/home/u/Viaje.NVC2"},
      {"/home/u/Viaje.nvc2", "/home/u/Viaje.nvc2"}, {"/home/u/Viaje.nvb", "/home/u/Viaje.nvb"},
      {"/home/u/Viaje", "/home/u/Viaje"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationFacadeHE::ProjectStoreTarget(c.target), fs::path(c.saved)) << c.target;
}

TEST(FacadeSaveRules, TheFreeBytesMustHoldTheOpenProjectPackage) {
  // The save is allowed when the free bytes are at least the package size, so 1000 for 1000 passes
  // and 999 does not. An unknown size or an unknown free space does not block it, nor does a
  // target starting with two backslashes. The sizes just under 5,000,000,000 need more than 32
  // bits to compare correctly.
  const struct {
    const char* name;
    const char* target;
    std::optional<uint64_t> packageSize, freeBytes;
    bool allowed;
  } cases[] = {
      {"exactly the package size", "/home/u/a.nvc2", 1000, 1000, true},
      {"one byte less", "/home/u/a.nvc2", 1000, 999, false},
      {"plenty", "/home/u/a.nvc2", 1000, 1 << 30, true},
      {"beyond 32 bits", "/home/u/a.nvc2", 5'000'000'000ULL, 4'999'999'999ULL, false},
      {"a network target is not checked", "\\\\server\\a.nvc2", 1000, 0, true},
      {"a package not yet written", "/home/u/a.nvc2", std::nullopt, 0, true},
      {"a disk that cannot be asked", "/home/u/a.nvc2", 1000, std::nullopt, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ApplicationFacadeHE::FreeSpaceAllows(c.target, c.packageSize, c.freeBytes), c.allowed)
        << c.name;
}

// The base facade's save frame around a document writer that records its calls.
class TRecordingFacade : public editor::ApplicationFacade {
 public:
  bool Exists = false;
  bool Fail = false;
  int Saves = 0;
  bool Overwrite = false;
  platform::TStream* Thumb = nullptr;

  bool TargetExists(const fs::path&) const override { return Exists; }
  void SaveDocument(album::TDocument&, const fs::path&, const persist::TProjectStoreInfo& info,
                    bool, bool overwrite) override {
    // Counts and records before it may throw, so a failed attempt is recorded too.
    ++Saves;
    Overwrite = overwrite;
    Thumb = info.MainThumb;
    if (Fail) throw std::runtime_error("disco lleno");
  }
};

class FacadeSaveFrame : public ::testing::Test {
 protected:
  FacadeSaveFrame() {
    Facade.SetProgressView(&Progress);
    Facade.SetDialogs(&Dialogs);
    // The thumbnail is handed over as a plain pointer to the fixture's stream, which must outlive
    // the save.
    Info.MainThumb = &Stream;
  }
  bool Save() { return Facade.SaveProject(Document, "/home/u/Viaje.nvc2", Info, false); }

  TRecordingFacade Facade;
  editortest::TRecordingProgress Progress;
  editortest::TScriptedDialogs Dialogs;
  album::TDocument Document;
  platform::TMemoryStream Stream;
  persist::TProjectStoreInfo Info;
};

TEST_F(FacadeSaveFrame, ANewTargetIsSavedWithTheThumbnailAndMarksTheAlbumSaved) {
  // Set beforehand, so the later check shows that a successful save clears the mark.
  Document.SetUntitled(true);
  EXPECT_TRUE(Save());
  EXPECT_EQ(Facade.Saves, 1);
  EXPECT_FALSE(Facade.Overwrite);
  EXPECT_EQ(Facade.Thumb, &Stream);
  EXPECT_TRUE(Dialogs.Questions.empty());
  EXPECT_TRUE(Document.IsLoaded());
  EXPECT_FALSE(Document.Untitled());
  EXPECT_EQ(Progress.Title, "Guardando álbum");
  // The window has been hidden again by the time the save returns, though its last title remains
  // in the recorder.
  EXPECT_FALSE(Progress.Shown);
}

TEST_F(FacadeSaveFrame, AnExistingTargetIsOverwrittenOnlyWhenTheUserSaysYes) {
  // The question comes before the write: answering no returns false with the writer not called and
  // the album still not loaded.
  Facade.Exists = true;
  EXPECT_FALSE(Save());
  EXPECT_EQ(Facade.Saves, 0);
  EXPECT_EQ(Dialogs.Questions,
            std::vector<std::string>{"¿El proyecto ya existe, desea sobreescribirlo?"});
  EXPECT_FALSE(Document.IsLoaded());
  Dialogs.Answer = true;
  EXPECT_TRUE(Save());
  EXPECT_EQ(Facade.Saves, 1);
  EXPECT_TRUE(Facade.Overwrite);
  // When overwriting, the writer receives no thumbnail, even though Info was set up with one.
  EXPECT_EQ(Facade.Thumb, nullptr);
}

// The exception must reach the caller, but the progress window is hidden once on the way out and
// the album keeps its unsaved state.
TEST_F(FacadeSaveFrame, AFailedSavePassesOnAndHidesTheProgress) {
  Facade.Fail = true;
  Document.SetUntitled(true);
  EXPECT_THROW(Save(), std::runtime_error);
  EXPECT_FALSE(Progress.Shown);
  EXPECT_EQ(Progress.Hides, 1);
  EXPECT_FALSE(Document.IsLoaded());
  EXPECT_TRUE(Document.Untitled());
}

class FacadeProjectSave : public editortest::FacadeFixture {
 protected:
  // The template's album saved as a project and opened again, so that a project package is
  // open; the free-space query answers Free and counts its calls.
  fs::path OpenSavedProject() {
    Facade.OpenTemplate(MakeTemplate("boda", "id=T-1\r\nversion=1\r\n"), &Host, nullptr);
    Facade.SaveProject(dir_ / "Viaje.nvc2", false);
    Facade.CloseProject();
    int32_t resultCode = 0;
    Facade.OpenProject(dir_ / "Viaje.nvc2", dir_.path(), false, Host, nullptr, resultCode);
    // Installed after the store has been saved and reopened, so Asked records just the queries of
    // the test itself.
    Facade.FreeSpaceQuery = [this](const fs::path& folder) {
      Asked.push_back(folder);
      return Free;
    };
    return dir_ / "Viaje.nvc2";
  }

  std::optional<uint64_t> Free;
  std::vector<fs::path> Asked;
};

TEST_F(FacadeProjectSave, ADiskTooSmallForTheProjectRefusesTheSaveBeforeAnythingIsWritten) {
  const fs::path store = OpenSavedProject();
  const uint64_t size = fs::file_size(store);
  const std::string before = testsupport::ReadFileBytes(store);
  // One byte less than the open package needs. Free is read when the query runs, so a test can
  // change it between saves.
  Free = size - 1;
  try {
    Facade.SaveProject(store, false);
    // Reached when SaveProject returns instead of throwing, which would otherwise let the test
    // pass.
    ADD_FAILURE() << "saved without room";
  } catch (const editor::TZipErrorexception2& refused) {
    EXPECT_STREQ(refused.what(), "Espacio insuficiente");
  }
  // The query gets the folder of the target, not the store's path, and is made once. The store's
  // unchanged bytes then show that the refusal came before the write.
  EXPECT_EQ(Asked, std::vector<fs::path>{dir_.path()});
  EXPECT_EQ(testsupport::ReadFileBytes(store), before);
  // Exactly the package size is enough, as in the table above.
  Free = size;
  EXPECT_TRUE(Facade.SaveProject(store, false));
  EXPECT_EQ(Progress.Title, "Guardando álbum");
}

TEST_F(FacadeProjectSave, ANetworkTargetAndANewAlbumAreNotChecked) {
  OpenSavedProject();
  // No free space at all, so a save that did apply the check would be refused.
  Free = 0;
  // A name without a folder saves into the album's own package.
  EXPECT_TRUE(Facade.SaveProject("\\\\server\\Viaje.nvc2", false));
  EXPECT_TRUE(Asked.empty());
  Facade.CloseProject();
  // An album fresh from a template has no project package, so there is no size to compare and the
  // disk is not asked.
  Facade.OpenTemplate(dir_ / "boda.nvt", &Host, nullptr);
  EXPECT_TRUE(Facade.SaveProject(dir_ / "Otro.nvc2", false));
  EXPECT_TRUE(Asked.empty());
}

TEST_F(FacadeProjectSave, WithoutAnAlbumNothingIsSaved) {
  EXPECT_FALSE(Facade.SaveProject(dir_ / "Viaje.nvc2", false));
  EXPECT_FALSE(fs::exists(dir_ / "Viaje.nvc2"));
}

}  // namespace
