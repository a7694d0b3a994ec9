/*
 * Exercises the ways a project gets saved: the save command, save as, closing the window and
 * ordering. Scripted answers and file names are queued in Prompts and View, the model runs one
 * command, and the test then compares its outcome with the questions asked, the dialogs opened and
 * the bytes on disk. Failures are brought about by a reported lack of space or by replaced file
 * operations, which stay in force for the lifetime of a scope object. In those tests the old
 * project must remain whole. The order tests also check the exit code and the request left for the
 * next opening.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "../../persist/save_fault_check.h"
#include "album/album_test_support.h"
#include "album/document/document.h"
#include "packages/package.h"
#include "support/failing_file_ops.h"
#include "support/files.h"
#include "window_fixture.h"

namespace {

namespace fs = std::filesystem;
using editor::TSaveOutcome;
using editor::TSaveRequest;
using TAnswer = editor::IEditorPrompts::TAnswer;

class SaveWithQuestion : public editortest::WindowFixture {};

// New has no store on disk yet. SavedModified is Saved with the modified flag set after opening.
enum class TAlbumState { New, Saved, SavedModified };

// One row of the decision table: the fields up to DialogGivesName set the scene, the others are
// what must come out of it.
struct TScenario {
  const char* Name;
  TAlbumState State;
  TSaveRequest Request;
  std::vector<TAnswer> Answers;
  bool DialogGivesName;
  int Result;
  int Questions;
  int Dialogs;
  bool Written;  // a store was written (the dialog's or the open one)
};

// The values fill the request by position and are all bool, so a change in the field order would
// still compile and quietly mean something else. kSave and kBack differ only in the fourth value,
// kSave and kSaveAs only in the last. In the table kBack and kOrder ask before they save changes,
// while kSave does not.
constexpr TSaveRequest kSave{false, true, false, true, false};
constexpr TSaveRequest kSaveAs{false, true, false, true, true};
constexpr TSaveRequest kBack{false, true, false, false, false};
constexpr TSaveRequest kOrder{true, false, false, false, false};

TEST_F(SaveWithQuestion, FollowsItsDecisionTable) {
  // An unchanged store yields kSaved although nothing is written, because there is nothing to
  // lose. No gives kNotSaved, while Cancel and a cancelled dialog both give kCancelled.
  const std::vector<TScenario> scenarios = {
      {"save of a new album opens the dialog without a question",
       TAlbumState::New,
       kSave,
       {},
       true,
       TSaveOutcome::kSaved,
       0,
       1,
       true},
      {"save of a new album, dialog cancelled",
       TAlbumState::New,
       kSave,
       {},
       false,
       TSaveOutcome::kCancelled,
       0,
       1,
       false},
      {"back from a new album, Yes, then a name",
       TAlbumState::New,
       kBack,
       {TAnswer::Yes},
       true,
       TSaveOutcome::kSaved,
       1,
       1,
       true},
      {"back from a new album, No",
       TAlbumState::New,
       kBack,
       {TAnswer::No},
       false,
       TSaveOutcome::kNotSaved,
       1,
       0,
       false},
      {"back from a new album, Cancel",
       TAlbumState::New,
       kBack,
       {TAnswer::Cancel},
       false,
       TSaveOutcome::kCancelled,
       1,
       0,
       false},
      {"back from an unchanged store asks nothing",
       TAlbumState::Saved,
       kBack,
       {},
       false,
       TSaveOutcome::kSaved,
       0,
       0,
       false},
      {"order of an unchanged store asks nothing",
       TAlbumState::Saved,
       kOrder,
       {},
       false,
       TSaveOutcome::kSaved,
       0,
       0,
       false},
      {"save of a changed store saves in place",
       TAlbumState::SavedModified,
       kSave,
       {},
       false,
       TSaveOutcome::kSaved,
       0,
       0,
       true},
      {"back from a changed store, Yes saves in place",
       TAlbumState::SavedModified,
       kBack,
       {TAnswer::Yes},
       false,
       TSaveOutcome::kSaved,
       1,
       0,
       true},
      {"back from a changed store, No",
       TAlbumState::SavedModified,
       kBack,
       {TAnswer::No},
       false,
       TSaveOutcome::kNotSaved,
       1,
       0,
       false},
      {"order of a changed store, No stops it",
       TAlbumState::SavedModified,
       kOrder,
       {TAnswer::No},
       false,
       TSaveOutcome::kNotSaved,
       1,
       0,
       false},
      {"save as of an unchanged store asks a name",
       TAlbumState::Saved,
       kSaveAs,
       {},
       true,
       TSaveOutcome::kSaved,
       0,
       1,
       true},
      {"save as cancelled",
       TAlbumState::Saved,
       kSaveAs,
       {},
       false,
       TSaveOutcome::kCancelled,
       0,
       1,
       false},
  };
  for (const TScenario& scenario : scenarios) {
    SCOPED_TRACE(scenario.Name);
    // All rows share one fixture, so the album of the row before is closed first.
    Model->CloseDocument();
    // Stays empty for a new album, which the time checks below use as the sign that there is no
    // store to look at.
    fs::path store;
    if (scenario.State == TAlbumState::New)
      OpenNewAlbum();
    else
      store = OpenSavedProject();
    if (scenario.State == TAlbumState::SavedModified) Album().SetModified(true);
    const fs::path chosen = dir_ / "elegido.nvc2";
    // A file left by an earlier row would count as written in this one.
    fs::remove(chosen);
    // With no name queued the dialog counts as cancelled. View is not reset between rows, so each
    // queued name must be used up by its own row.
    if (scenario.DialogGivesName) View.Files.push_back(chosen);
    // The reset empties the recorded questions as well, so the count below belongs to this row
    // alone.
    Prompts = {};
    Prompts.Answers.assign(scenario.Answers.begin(), scenario.Answers.end());
    View.Dialogs = 0;
    // Taken after the opening, so that only a write by the save itself can change it.
    const auto before = store.empty() ? fs::file_time_type{} : fs::last_write_time(store);

    const TSaveOutcome outcome = Model->SaveWithQuestion(scenario.Request);

    EXPECT_EQ(outcome.Result, scenario.Result);
    EXPECT_FALSE(outcome.Failed);
    EXPECT_EQ(static_cast<int>(Prompts.Questions.size()), scenario.Questions);
    EXPECT_EQ(View.Dialogs, scenario.Dialogs);
    EXPECT_TRUE(View.Enabled);
    // Either target counts. Saving a changed store in place leaves no chosen file but a new time
    // on the store; save as creates the chosen file.
    const bool written =
        fs::exists(chosen) || (!store.empty() && fs::last_write_time(store) != before);
    EXPECT_EQ(written, scenario.Written);
    // A cancelled dialog or a save in place has no new name to check. After the dialog, the
    // project takes its name from the file without the extension.
    if (scenario.DialogGivesName && scenario.Result == TSaveOutcome::kSaved) {
      EXPECT_EQ(outcome.SavedFile, chosen);
      EXPECT_EQ(Model->CurrentFile(), chosen);
      EXPECT_EQ(Model->ProjectName(), "elegido");
    }
  }
}

TEST_F(SaveWithQuestion, AFullDiskKeepsTheAlbumOpenWhenTheWindowCloses) {
  const fs::path store = OpenSavedProject();
  Album().SetModified(true);
  // Reports zero free bytes, so the save is refused with the notice "(#e1)". A write that fails
  // for lack of space is told as "(#e0)" instead, as the next test shows.
  Facade.FreeSpaceQuery = [](const fs::path&) { return std::optional<uint64_t>(0); };
  const std::string old = testsupport::ReadFileBytes(store);
  bool terminated = false;
  Model->OnTerminate = [&] { terminated = true; };
  Prompts.Answers = {TAnswer::Yes};

  // Yes asks for a save, and since that save fails the window may not close: the album stays open
  // and modified.
  EXPECT_FALSE(Model->CloseQuery());

  EXPECT_FALSE(terminated);
  ASSERT_NE(Facade.GetDocument(), nullptr);
  EXPECT_TRUE(Album().Modified());
  ASSERT_FALSE(Prompts.Shown.empty());
  EXPECT_NE(Prompts.Shown.back().find("(#e1)"), std::string::npos);
  EXPECT_EQ(testsupport::ReadFileBytes(store), old);
}

// A disk that is full for every write.
class TFullDisk : public platform::TFileOps {
 public:
  // ENOSPC is the system's code for a full disk, and it travels in the exception so that the cause
  // can be told from other write errors.
  void Write(int, const void*, size_t, const fs::path& path) override {
    throw platform::EFileWriteError("write " + path.string(), ENOSPC);
  }
  // Passes to Write, so that writes at an offset fail with the same error.
  void WriteAt(int fd, const void* data, size_t size, int64_t, const fs::path& path) override {
    Write(fd, data, size, path);
  }
};

TEST_F(SaveWithQuestion, AFullDiskReportedByTheSystemIsToldAsE0) {
  const fs::path store = OpenSavedProject();
  Album().SetModified(true);
  const std::string old = testsupport::ReadFileBytes(store);
  TFullDisk full;
  TSaveOutcome outcome;
  {
    // The block ends the replacement before the checks, and full is declared outside it so that it
    // outlives the scope.
    platform::TScopedFileOps scope(full);
    outcome = Model->SaveWithQuestion(kSave);
  }
  EXPECT_TRUE(outcome.Failed);
  // Result alone does not tell success: it is kSaved here although the save failed. A caller must
  // look at Failed too.
  EXPECT_EQ(outcome.Result, TSaveOutcome::kSaved);
  ASSERT_FALSE(Prompts.Shown.empty());
  EXPECT_NE(Prompts.Shown.back().find("(#e0)"), std::string::npos) << Prompts.Shown.back();
  EXPECT_EQ(testsupport::ReadFileBytes(store), old);
}

TEST_F(SaveWithQuestion, AnInPlaceFailurePassesOnAsSaveascompError) {
  OpenSavedProject();
  Album().SetModified(true);
  testsupport::TFailingNth failing(0);
  platform::TScopedFileOps scope(failing);
  try {
    Model->SaveCommand();
    // FAIL records the failure and returns from the test; by default it throws nothing, so the
    // catch below does not take it for the save's error.
    FAIL() << "the save did not fail";
  } catch (const std::exception& error) {
    EXPECT_TRUE(std::string(error.what()).starts_with("Saveascomp error:")) << error.what();
  }
  // The window must be enabled again even when the command ends with an exception.
  EXPECT_TRUE(View.Enabled);
}

TEST_F(SaveWithQuestion, SaveAsOntoAnExistingFileKeepsItWhenAnyWriteFails) {
  const fs::path store = OpenSavedProject();
  const fs::path target = dir_ / "otro.nvc2";
  testsupport::WriteFileBytes(target, "old project");
  // The callback is run again and again with failing writes, so it has to build its whole state
  // anew and report a failed save by throwing.
  persisttest::ExpectEachFailedWriteKeepsTheOldFile(
      target,
      [&] {
        // Each run opens the project again and saves it under the other name.
        Model->CloseDocument();
        Model->SetRequest(Request(editor::TLoadKind::SavedProject, store));
        Model->OpenProject(false, dir_.path());
        if (!Facade.GetDocument()) throw std::runtime_error("open failed");
        // Assigned, not appended: a run that broke off early may have left its name or answer in
        // the queue.
        View.Files = {target};
        Prompts.Answers = {TAnswer::Yes};
        const TSaveOutcome outcome = Model->SaveWithQuestion(kSaveAs);
        // SaveWithQuestion tells this failure through its outcome, which is turned into an
        // exception here for the helper.
        if (outcome.Failed) throw std::runtime_error("save failed");
      },
      // A failure after the new store was in place puts the old file back: either is whole.
      [](const fs::path& file) {
        // Two end states are accepted: the old text byte for byte, or a store with exactly one
        // .def entry. A mixture of both fits neither.
        return testsupport::ReadFileBytes(file) == "old project" ||
               packages::TPackage::CountStoreFiles(file, "", "*.def") == 1;
      });
}

TEST_F(SaveWithQuestion, AReadOnlyProjectIsSavedUnderANewName) {
  const fs::path store = OpenSavedProject();
  Album().SetModified(true);
  // Removes the write permission for everybody and leaves reading alone, so the bytes can still be
  // compared afterwards.
  fs::permissions(store, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const std::string old = testsupport::ReadFileBytes(store);
  const fs::path other = dir_ / "copia.nvc2";
  View.Files = {other};
  Model->SaveCommand();
  ASSERT_FALSE(Prompts.Shown.empty());
  EXPECT_EQ(Prompts.Shown[0], "El archivo es de solo lectura. Debe guardarse con un nuevo nombre.");
  // A plain save turns into one dialog for a new name. The project then continues in the new file,
  // and the read-only one keeps its bytes.
  EXPECT_EQ(View.Dialogs, 1);
  EXPECT_TRUE(fs::is_regular_file(other));
  EXPECT_EQ(Model->CurrentFile(), other);
  EXPECT_EQ(testsupport::ReadFileBytes(store), old);
}

TEST_F(SaveWithQuestion, SaveAsOntoTheOpenFileSavesItInPlace) {
  const fs::path store = OpenSavedProject();
  Album().SetModified(true);
  // The dialog returns the file that is already open, and Yes agrees to overwrite it. This must
  // end as a save in place, with a single .def and no .old entry inside the store.
  View.Files = {store};
  Prompts.Answers = {TAnswer::Yes};
  const TSaveOutcome outcome = Model->SaveWithQuestion(kSaveAs);
  EXPECT_EQ(outcome.Result, TSaveOutcome::kSaved);
  EXPECT_FALSE(outcome.Failed);
  EXPECT_EQ(Model->CurrentFile(), store);
  EXPECT_EQ(packages::TPackage::CountStoreFiles(store, "", "*.def"), 1);
  EXPECT_EQ(packages::TPackage::CountStoreFiles(store, "", "*.old"), 0) << "no store copy";
}

TEST_F(SaveWithQuestion, TheSaveDialogChecksTheNameItIsGiven) {
  OpenNewAlbum();
  struct TCase {
    const char* Name;
    fs::path Chosen;
    const char* Notice;  // nullptr: accepted
    fs::path Target;
  };
  // Blanks are trimmed and the extension is added, so "  viaje  " becomes "viaje.nvc2". In
  // "viaje.final" the text after the point is not taken as part of the name: the whole name is
  // refused, as is a folder that does not exist.
  const std::vector<TCase> cases = {
      {"blanks around the name go", dir_ / "  viaje  ", nullptr, dir_ / "viaje.nvc2"},
      {"a point before the extension",
       dir_ / "viaje.final",
       "El nombre de fichero no es válido",
       {}},
      {"a folder that does not exist",
       dir_ / "nada" / "viaje.nvc2",
       "El directorio destino no es válido",
       {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Prompts = {};
    View.Files = {c.Chosen};
    const fs::path target = Model->AskProjectFileName("x");
    if (c.Notice) {
      // A refused name comes back as an empty path together with one notice, so the caller can
      // test the path alone.
      EXPECT_TRUE(target.empty());
      ASSERT_EQ(Prompts.Shown.size(), 1u);
      EXPECT_EQ(Prompts.Shown[0], c.Notice);
    } else {
      EXPECT_EQ(target, c.Target);
      EXPECT_TRUE(Prompts.Shown.empty());
      EXPECT_FALSE(fs::exists(target)) << "the probe leaves no file";
    }
  }
}

TEST_F(SaveWithQuestion, OverwritingInTheDialogDeletesNothingBeforeTheSave) {
  OpenNewAlbum();
  const fs::path target = dir_ / "viaje.nvc2";
  testsupport::WriteFileBytes(target, "old project");
  View.Files = {target};
  Prompts.Answers = {TAnswer::Yes};
  // Yes to overwriting only settles the name. The old content has to survive this call, because
  // the save that follows may still fail.
  EXPECT_EQ(Model->AskProjectFileName("x"), target);
  EXPECT_EQ(testsupport::ReadFileBytes(target), "old project");
}

TEST_F(SaveWithQuestion, AnOrderOfTheWrongPageCountRepairsTheBookAndDoesNotOrder) {
  OpenNewAlbum();
  const int before = Album().GetEditablePageCount();
  editor::TProductSelection product;
  // The product asks for four pages more than the album has, which makes the order find a
  // mismatch.
  product.Chosen.Pages = before + 4;
  Facade.SetProduct(product);

  // The order gives up with 0 and calls no exit, but the album has grown. The reminder is left
  // stopped, although the user is back in the editor.
  EXPECT_EQ(Model->OrderCommand(true), 0);

  EXPECT_GT(Album().GetEditablePageCount(), before);
  ASSERT_EQ(Prompts.Shown.size(), 1u);
  EXPECT_TRUE(Prompts.Shown[0].starts_with("El proyecto actual parece dañado")) << Prompts.Shown[0];
  EXPECT_TRUE(Exits.empty());
  EXPECT_TRUE(View.Enabled);
  EXPECT_FALSE(Model->Reminder().Running());
}

TEST_F(SaveWithQuestion, AnOrderSavesThenCallsTheExitWithCodeTwo) {
  OpenSavedProject();
  Album().SetModified(true);
  Prompts.Answers = {TAnswer::Yes};
  EXPECT_EQ(Model->OrderCommand(true), 1);
  // The exit is called once, with the same code that ExitCode returns. The request now names the
  // saved file, so a later opening by this request would load the project just ordered.
  EXPECT_EQ(Exits, std::vector<int>{2});
  EXPECT_EQ(Model->ExitCode(), 2);
  EXPECT_EQ(Model->Request().Kind, editor::TLoadKind::SavedProject);
  EXPECT_EQ(Model->Request().File, Model->CurrentFile());
}

TEST_F(SaveWithQuestion, BackToEditingFromTheConfirmationOrdersNothing) {
  OpenSavedProject();
  // The project has no changes, so no save question comes first and the confirmation alone stops
  // the order.
  Confirmation.Answer = editor::IPurchaseConfirmation::kBackToEditing;
  EXPECT_EQ(Model->OrderCommand(true), 0);
  EXPECT_TRUE(Exits.empty());
}

}  // namespace
