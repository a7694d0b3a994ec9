/*
 * Checks the life of a project in its single-file store: saving, storing again, opening, copying
 * under a new name, reading thumbnails and surviving interrupted writes. Save writes the album's
 * definition into its working folder and stores that folder, while StoreProjectPackage called
 * alone stores the folder as it stands. Open goes the other way, unpacking the store and loading
 * it into a new album. A store keeps two generations, the current files and the previous ones in
 * folders whose names begin with OLD_, so many tests save two or three times to reach a known
 * state.
 */
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "foundation/util/retry_wait.h"
#include "packages/container/single_file_system.h"
#include "packages/container/store_journal.h"
#include "packages/project_package.h"
#include "packages/store_search.h"
#include "persist/persist_manager.h"
#include "persist_manager_fixture.h"
#include "platform/memory_stream.h"
#include "save_fault_check.h"
#include "support/files.h"

namespace persist {
namespace {
namespace fs = std::filesystem;
using packages::TPackage;

// A whole store has exactly one definition in its root folder. One too damaged to be read throws,
// which counts as not whole. The fault tests pass this function as their check.
bool IsWholeStore(const fs::path& store) {
  try {
    return TPackage::CountStoreFiles(store, "", "*.def") == 1;
  } catch (const std::exception&) {
    return false;
  }
}

class PersistManagerTest : public persisttest::PersistManagerFixture {
 protected:
  fs::path Store(const std::string& name = "viaje") const {
    return dir_ / (name + packages::TNVC::GetProjectExt());
  }
  void Save(const fs::path& store, bool copyPackage = false, bool templateMode = false) {
    Manager.SaveProject(Document(), store, Info(), copyPackage, templateMode, false);
  }
  // The store opened as the program opens it: unpacked, then loaded into a new album.
  std::unique_ptr<album::TDocument> Open(const fs::path& store) {
    // The unpacking has to come before OpenProject, which reads the definition from the unpacked
    // folder. The project name is the store's file name without its extension, so Store("copia")
    // opens as "copia".
    auto opened = std::make_unique<album::TDocument>();
    opened->SetPackageFileName(store);
    opened->SetDefName(store.stem().string());
    int32_t resultCode = 0;
    Manager.UnpackProject(store, resultCode);
    Manager.OpenProject(store.stem().string(), *opened, nullptr, true, false);
    return opened;
  }
  // An album that was never opened writes the time of each save into its definition, so that
  // saves a second apart differ; an opened one keeps the time it was opened with.
  void StampSaveTime() {
    Document().SetDateText("28/12/2026");
    Document().SetTimeText("03:00:00");
  }
  bool StoredDefinitionHas(const std::string& text) const {
    // The search runs over the raw bytes of the current definition, not the one in OLD_DATA, so
    // the text must be given just as it is written in the XML.
    const std::vector<uint8_t> bytes =
        TPackage::LoadStoreFileToMemory(Store(), "viaje.def", "")->Bytes();
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
  }
  static int Count(const fs::path& store, const std::string& folder) {
    return TPackage::CountStoreFiles(store, folder, "*.*");
  }
  // Every file of the store by folder and name, with its bytes.
  using TContents = std::map<std::string, std::string>;
  static TContents Contents(const fs::path& store) {
    TContents contents;
    packages::TSingleFileSystem container(store, 0);
    // Walks the root and one level of folders. Keys are the folder, a backslash and the name, so a
    // photo becomes "IMA_HIGHRES\c.png" and a root file "\viaje.def". Two stores with equal maps
    // hold the same files, whatever their inner layout.
    for (const packages::TStoreEntry& entry : packages::FindStoreEntries(container, "\\*.*")) {
      const std::string folder = entry.IsFolder ? entry.Name : "";
      const std::vector<std::string> names =
          entry.IsFolder ? packages::StoreFileNames(container, "\\" + entry.Name + "\\*.*")
                         : std::vector<std::string>{entry.Name};
      for (const std::string& name : names) {
        const std::vector<uint8_t> bytes =
            TPackage::LoadStoreFileToMemory(store, name, folder)->Bytes();
        contents[folder + "\\" + name] = std::string(bytes.begin(), bytes.end());
      }
    }
    return contents;
  }
};

TEST_F(PersistManagerTest, ANewAlbumSavedMovesToTheProjectsNameAndIsStored) {
  FillAlbum();
  // Taken before the save, since saving moves the album to a folder with the project's name and
  // the old path could not be asked for afterwards.
  const fs::path temporary = Document().WorkFolder();
  Save(Store());
  EXPECT_EQ(Document().DefName(), "viaje");
  EXPECT_EQ(Document().WorkFolder().filename(), "viaje");
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(fs::exists(Document().WorkFolder() / "viaje.def"));
  // One picture for each of the three photos that FillAlbum imports; the thumbnails below are one
  // per page instead.
  EXPECT_EQ(Count(Store(), "IMA_HIGHRES"), 3);
  EXPECT_EQ(TPackage::CountStoreFiles(Store(), "", "viaje.def"), 1);
  EXPECT_EQ(TPackage::CountStoreFiles(Store(), "", "Session.ini"), 1);
  EXPECT_EQ(Count(Store(), "THUMBS"), Document().GetPageCount());
  EXPECT_EQ(packages::TNVC::ReadTemplateVersion(Store()), 3);
}

TEST_F(PersistManagerTest, AStoredProjectOpensWithItsPagesAndPhotos) {
  FillAlbum();
  Save(Store());
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  ASSERT_EQ(opened->GetPageCount(), 3);
  EXPECT_TRUE(opened->IsLoaded());
  // Loading must not leave the album in bulk update.
  EXPECT_FALSE(opened->BulkUpdate());
  EXPECT_EQ(Photos(*opened->GetPage(1)), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_EQ(Photos(*opened->GetPage(2)), (std::vector<std::string>{"c.png"}));
  EXPECT_TRUE(fs::exists(opened->GetImaSrcDir() / "c.png"));
}

TEST_F(PersistManagerTest, ADefinitionOfAnotherNameIsTakenUnderTheExpectedOne) {
  FillAlbum();
  Save(Store());
  int32_t resultCode = 0;
  Manager.UnpackProject(Store(), resultCode);
  const fs::path unpacked = packages::TNVC::GetWorkDir() / "viaje";
  // Renamed between the unpacking and the opening, so the expected viaje.def is absent and the
  // opening has to take the only definition it finds and move it to that name.
  fs::rename(unpacked / "viaje.def", unpacked / "antiguo.def");
  album::TDocument opened;
  opened.SetPackageFileName(Store());
  opened.SetDefName("viaje");
  Manager.OpenProject("viaje", opened, nullptr, true, false);
  EXPECT_EQ(opened.GetPageCount(), 3);
  EXPECT_TRUE(fs::exists(unpacked / "viaje.def"));
}

TEST_F(PersistManagerTest, ADefinitionThatCannotBeMovedFailsTheOpeningAfterARetry) {
  FillAlbum();
  Save(Store());
  int32_t resultCode = 0;
  Manager.UnpackProject(Store(), resultCode);
  int waits = 0;
  // The replacement sleeper counts the waits instead of sleeping, so the retry can be seen without
  // slowing the test.
  const foundation::TRetrySleeper previous =
      foundation::SetRetrySleeper([&](std::chrono::milliseconds) { ++waits; });
  album::TDocument opened;
  opened.SetPackageFileName(Store());
  // A name whose folder does not exist: the definition cannot be moved there.
  opened.SetDefName("falta/viaje");
  std::string error;
  try {
    Manager.OpenProject("viaje", opened, nullptr, true, false);
  } catch (const EPersistError& e) {
    error = e.what();
  }
  // The sleeper refers to the local counter, so the previous one has to be back before this test
  // ends. That is why the expected exception is caught above and not left to leave the test.
  foundation::SetRetrySleeper(previous);
  // Searching backwards from position 0 can match only at the start of the text, so this tests the
  // prefix and leaves the path after it open.
  EXPECT_EQ(error.rfind("error al mover ", 0), 0u) << error;
  EXPECT_GE(waits, 1);
  EXPECT_FALSE(opened.IsLoaded());
}

TEST_F(PersistManagerTest, AStoredResolutionWithAFractionOpensAsANumber) {
  FillAlbum();
  Save(Store());
  const fs::path file = Document().WorkFolder() / "viaje.def";
  pugi::xml_document definition;
  ASSERT_TRUE(definition.load_file(file.c_str()));
  // The path expression selects the size of the document and that of each page, which are the two
  // places checked after opening.
  for (pugi::xpath_node size : definition.select_nodes("//size"))
    size.node().attribute("dpi").set_value("299.999992370605");
  ASSERT_TRUE(definition.save_file(file.c_str()));
  // Stores the edited folder directly, because a full save would write the definition again from
  // the album and lose the edit.
  Manager.StoreProjectPackage(Document().WorkFolder(), Store(), Info());
  const std::unique_ptr<album::TDocument> opened = Open(Store());
  EXPECT_NEAR(opened->Resolution().Value(), 300.0f, 1e-3f);
  EXPECT_NEAR(opened->GetPage(1)->GetResolution().Value(), 300.0f, 1e-3f);
}

TEST_F(PersistManagerTest, SavingAgainKeepsThePreviousGenerationInTheOldFolders) {
  FillAlbum();
  Save(Store());
  album::TPage& spread = *Document().GetPage(2);
  // Frames are added after the backgrounds, so the last shape of this spread is the one showing
  // "c.png".
  spread.DeleteShape(spread.GetShapeCount() - 1);
  Save(Store());
  EXPECT_FALSE(fs::exists(Document().GetImaSrcDir() / "c.png"));
  EXPECT_EQ(Count(Store(), "IMA_HIGHRES"), 2);
  // The picture dropped by the second save is kept in the old folder, while the current one goes
  // down from three to two.
  EXPECT_EQ(TPackage::CountStoreFiles(Store(), "OLD_IMA_HIGHRES", "c.png"), 1);
  EXPECT_EQ(TPackage::CountStoreFiles(Store(), "OLD_DATA", "viaje.def"), 1);
  EXPECT_EQ(Count(Store(), "OLD_THUMBS"), Document().GetPageCount());
  // A third save brings nothing more into the old pictures: only what that save removed.
  Save(Store());
  EXPECT_EQ(Count(Store(), "OLD_IMA_HIGHRES"), 0);
}

TEST_F(PersistManagerTest, SaveAsCopiesThePackageAndLeavesTheOldOneAsItWas) {
  FillAlbum();
  Save(Store());
  // The bytes of the whole file are compared at the end, so even a rewrite with the same content
  // but another layout would be noticed.
  const std::string before = testsupport::ReadFileBytes(Store());
  const fs::path old = Document().WorkFolder();
  // The album learns its package file here because the next save is asked to copy the package and
  // not to build one from the working folder alone.
  Document().SetPackageFileName(Store());
  Save(Store("copia"), true);
  EXPECT_EQ(Document().DefName(), "copia");
  // The working folder is moved and not copied: the old one is gone, and the definition in the new
  // one has the new name.
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(Document().WorkFolder() / "copia.def"));
  EXPECT_FALSE(fs::exists(Document().WorkFolder() / "viaje.def"));
  EXPECT_EQ(testsupport::ReadFileBytes(Store()), before);
  EXPECT_EQ(Count(Store("copia"), "IMA_HIGHRES"), 3);
  const std::unique_ptr<album::TDocument> opened = Open(Store("copia"));
  EXPECT_EQ(Photos(*opened->GetPage(1)), (std::vector<std::string>{"a.png", "b.png"}));
}

TEST_F(PersistManagerTest, AMainThumbnailIsStoredAndReadBackAtTheSizeShown) {
  FillAlbum();
  platform::TBitmap32 picture(200, 100);
  picture.Clear(0xFF2040A0);
  platform::TMemoryStream thumb;
  engine::SaveBitmap32ToJpegStream(picture, thumb, 90);
  persist::TProjectStoreInfo info = Info();
  // The info holds only a pointer, so the stream has to live until SaveProject returns.
  info.MainThumb = &thumb;
  Manager.SaveProject(Document(), Store(), info, false, false, false);
  struct {
    int BoxWidth, BoxHeight, Width, Height;
  } const cases[] = {{96, 72, 100, 50}, {400, 300, 200, 100}};
  for (const auto& c : cases) {
    const std::unique_ptr<platform::TBitmap32> main =
        Manager.GetProjectMainThumb(Store(), c.BoxWidth, c.BoxHeight);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Width(), c.Width);
    EXPECT_EQ(main->Height(), c.Height);
    const platform::TColor32 middle = main->Pixel(c.Width / 2, c.Height / 2);
    EXPECT_EQ(middle >> 24, 0xFFu);
    // JPEG loses some precision, so the blue part is compared with a tolerance of 4, while the
    // alpha must be exactly opaque.
    EXPECT_NEAR(int(middle & 0xFF), 0xA0, 4);
  }
  const TProjectThumbs thumbs = Manager.ExtractProjectThumbs(Store());
  EXPECT_EQ(thumbs.Product, "P100");
  EXPECT_EQ(thumbs.Collection, "C7");
  EXPECT_EQ(std::distance(fs::directory_iterator(thumbs.ThumbsFolder), fs::directory_iterator()),
            Document().GetPageCount());
}

TEST_F(PersistManagerTest, TemplateModeEmptiesTheFramesOnlyInTheWrittenDefinition) {
  FillAlbum();
  // The last flag turns template mode on. The album in memory keeps its photos and their files
  // stay in the working folder; only the definition on disk loses the names.
  Save(Store(), false, true);
  EXPECT_EQ(Photos(*Document().GetPage(1)), (std::vector<std::string>{"a.png", "b.png"}));
  EXPECT_TRUE(fs::exists(Document().GetImaSrcDir() / "a.png"));
  const std::string definition = testsupport::ReadFileBytes(Document().WorkFolder() / "viaje.def");
  EXPECT_EQ(definition.find("a.png"), std::string::npos);
  EXPECT_EQ(definition.find("c.png"), std::string::npos);
}

TEST_F(PersistManagerTest, UnusedWorkingImagesAreDeletedWhateverTheirCase) {
  const fs::path folder = dir_ / "images";
  fs::create_directories(folder / "sub");
  for (const char* name : {"Keep.JPG", "keep2.png", "drop.jpg", "Session.ini"})
    testsupport::WriteFileBytes(folder / name, "x");
  // The names to keep have no extension and match in any case: "keep" saves "Keep.JPG" and "KEEP2"
  // saves "keep2.png". Every other file directly in the folder goes, even Session.ini, but
  // subfolders stay.
  TPersistManager::DeleteUnusedFiles({"keep", "KEEP2"}, folder);
  EXPECT_TRUE(fs::exists(folder / "Keep.JPG"));
  EXPECT_TRUE(fs::exists(folder / "keep2.png"));
  EXPECT_FALSE(fs::exists(folder / "drop.jpg"));
  EXPECT_FALSE(fs::exists(folder / "Session.ini"));
  EXPECT_TRUE(fs::exists(folder / "sub"));
}

TEST_F(PersistManagerTest, TheStoreReportsItsStagesAsTheProgressKind) {
  FillAlbum();
  std::vector<uint8_t> kinds;
  Manager.OnProgress = [&](uint8_t kind, bool&, int64_t, int64_t) {
    // Repeated reports of the same kind in a row are recorded once, which leaves the sequence of
    // stages.
    if (kinds.empty() || kinds.back() != kind) kinds.push_back(kind);
  };
  Save(Store());
  Document().GetPage(2)->DeleteShape(Document().GetPage(2)->GetShapeCount() - 1);
  // The first save reports its progress to the same handler, so its kinds are dropped to judge the
  // storing alone.
  kinds.clear();
  Manager.StoreProjectPackage(Document().WorkFolder(), Store(), Info());
  ASSERT_FALSE(kinds.empty());
  for (uint8_t kind : kinds)
    EXPECT_TRUE(kind == TPersistManager::kStageOldImages || kind == TPersistManager::kStageImages ||
                kind == TPersistManager::kStageThumbs || kind == TPersistManager::kStageMainThumb)
        << int(kind);
  EXPECT_EQ(Manager.Stage(), TPersistManager::kStageMainThumb);
}

TEST_F(PersistManagerTest, EachFailedWriteOfAStoreLeavesTheOldStoreWhole) {
  FillAlbum();
  Save(Store());
  Document().GetPage(2)->DeleteShape(Document().GetPage(2)->GetShapeCount() - 1);
  // Only the storing runs under the failures here; the next test puts the whole save through them,
  // definition included.
  persisttest::ExpectEachFailedWriteKeepsTheOldStore(
      Store(), [&] { Manager.StoreProjectPackage(Document().WorkFolder(), Store(), Info()); },
      IsWholeStore);
}

TEST_F(PersistManagerTest, EachFailedWriteOfASaveLeavesTheOldStoreWhole) {
  FillAlbum();
  Save(Store());
  // Gives the repeated save something new, since a save without changes need not write to the
  // store.
  Document().SetDescription("segunda");
  persisttest::ExpectEachFailedWriteKeepsTheOldStore(
      Store(), [&] { Save(Store()); }, IsWholeStore);
  pugi::xml_document definition;
  // The store is not the only file at risk: the definition in the working folder must also still
  // be readable XML after the failed saves.
  EXPECT_TRUE(definition.load_file((Document().WorkFolder() / "viaje.def").c_str()));
}

// A save killed at any of its file operations, a write torn half-way, leaves on reopening the
// store either as it was or as the save makes it, never a mix: here a photo removed, a photo
// added, the definition, thumbnails and configuration rewritten.
TEST_F(PersistManagerTest, ASaveKilledAtAnyStepReopensOldOrNew) {
  FillAlbum();
  Save(Store());
  Save(Store());
  // Two saves have filled both generations by now. These bytes are put back further down, so that
  // the store is the old one while the working folder already has the change.
  const std::string stored = testsupport::ReadFileBytes(Store());
  Document().GetPage(2)->DeleteShape(Document().GetPage(2)->GetShapeCount() - 1);
  Frame(*Document().GetPage(2), 20, "d.png");
  Document().SetDescription("segunda");
  Save(Store());
  // The working folder now holds the change: it is stored into the store as it was before.
  testsupport::WriteFileBytes(Store(), stored);
  // Old and new states are compared as maps of files and not as raw store bytes, so a reopened
  // store may be laid out differently as long as its files all belong to one state.
  persisttest::ExpectEachKillLeavesTheOldOrTheNewStore<TContents>(
      Store(), [&] { Manager.StoreProjectPackage(Document().WorkFolder(), Store(), Info()); },
      [&] { return Contents(Store()); });
}

// Saves in place reuse the pages that the save before them freed: a store saved again and again,
// with a change each time, grows no more once it holds its two generations and the pages one
// save frees.
TEST_F(PersistManagerTest, RepeatedSavesKeepTheStoreSizeBounded) {
  FillAlbum();
  std::vector<uintmax_t> sizes;
  for (int i = 0; i < 16; ++i) {
    // A new description each time makes sure that every save really has a definition to write.
    Document().SetDescription("cambio " + std::to_string(i));
    Save(Store());
    sizes.push_back(fs::file_size(Store()));
  }
  // The largest of the first eight sizes becomes the limit, and saves 8 to 15 may not go above it.
  // Growth is therefore allowed only while the store settles.
  const uintmax_t settled = *std::max_element(sizes.begin(), sizes.begin() + 8);
  for (size_t i = 8; i < sizes.size(); ++i) EXPECT_LE(sizes[i], settled) << "save " << i;
  EXPECT_FALSE(fs::exists(packages::TStoreJournal::JournalPath(Store())));
}

// Once the store holds the same input in its last two generations, a save with nothing new
// writes nothing at all, not even a copy of the store: no file operation is made.
TEST_F(PersistManagerTest, ASaveWithNothingNewWritesNothing) {
  FillAlbum();
  StampSaveTime();
  // The first save creates the store, the second moves that state into the old folders, and from
  // the third on both generations hold the same input.
  for (int i = 0; i < 3; ++i) Save(Store());
  const std::string stored = testsupport::ReadFileBytes(Store());
  testsupport::TFailingNth failing(0);
  {
    // The replaced file operations last only for this block, so they watch the storing and not the
    // reading back that follows.
    platform::TScopedFileOps scope(failing);
    Manager.StoreProjectPackage(Document().WorkFolder(), Store(), Info());
  }
  EXPECT_FALSE(failing.Failed());
  EXPECT_EQ(testsupport::ReadFileBytes(Store()), stored);
  EXPECT_EQ(Photos(*Open(Store())->GetPage(2)), (std::vector<std::string>{"c.png"}));
}

// What is new after saves with nothing new is stored, and a store changed behind the program's
// back is saved in full again, whatever the program's own last saves were.
TEST_F(PersistManagerTest, WhatIsNewAfterSavesWithNothingNewIsStored) {
  FillAlbum();
  StampSaveTime();
  Save(Store());
  const fs::path first = dir_ / "first.copy";
  // Keeps the store as it was after one save, to be put back later as a change that the manager
  // did not make itself.
  fs::copy_file(Store(), first);
  for (int i = 0; i < 3; ++i) Save(Store());
  Document().SetDescription("segunda");
  Save(Store());
  EXPECT_TRUE(StoredDefinitionHas("segunda"));

  // These saves bring the manager to the point where it has nothing new to store. The older copy
  // is then put in place, and the next save must judge by the store it finds, not by what it
  // remembers writing.
  for (int i = 0; i < 2; ++i) Save(Store());
  fs::copy_file(first, Store(), fs::copy_options::overwrite_existing);
  EXPECT_FALSE(StoredDefinitionHas("segunda"));
  Save(Store());
  EXPECT_TRUE(StoredDefinitionHas("segunda"));
  // No photo was removed at any time, so the full save has nothing to put among the old pictures.
  EXPECT_EQ(Count(Store(), "OLD_IMA_HIGHRES"), 0);
}

TEST_F(PersistManagerTest, AMissingPackageIsRefusedByTheThumbnailReaders) {
  // All four readers must report a missing package as an EPersistError and not return an empty
  // result.
  EXPECT_THROW(Manager.ExtractProjectThumbs(dir_ / "none"), EPersistError);
  EXPECT_THROW(Manager.GetProjectMainThumb(dir_ / "none", 96, 72), EPersistError);
  EXPECT_THROW(Manager.ExtractResourcePackageThumbs(dir_ / "none"), EPersistError);
  EXPECT_THROW(Manager.ExtractLegacyProjectThumbs(dir_ / "none"), EPersistError);
}

}  // namespace
}  // namespace persist
