/*
 * Runs each save of the open album through one routine, whether it comes from saving, saving under
 * a new name, going back, closing the window or ordering. A command fills a request;
 * SaveWithQuestion repairs the album, decides whether a save is needed, settles the target path
 * and passes it to Store, which writes the file. The path travels by reference from step to step,
 * next to a decision that says cancel, new name, in place or do not save. The window is disabled
 * meanwhile, and each way out has to enable it again, the throwing one included. Callers read
 * Failed together with Result before they leave the album.
 */
#include <fcntl.h>

#include <cerrno>
#include <optional>

#include "album/document/document.h"
#include "editor/facade/progress_view.h"
#include "editor/facade/zip_errorexception2.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_window_model.h"
#include "editor/window/editor_window_view.h"
#include "editor/window/order_warnings.h"
#include "editor/window/project_file_name.h"
#include "editor/window/project_kinds.h"
#include "editor/window/purchase_confirmation.h"
#include "editor/window/target_set_aside.h"
#include "foundation/settings/app_folders.h"
#include "foundation/util/drive_kind.h"
#include "foundation/util/folder_helpers.h"
#include "foundation/util/util.h"
#include "packages/package.h"
#include "packages/project_package.h"
#include "packages/resource_package.h"
#include "platform/delphi_math.h"
#include "platform/file_ops.h"

namespace editor {

namespace fs = std::filesystem;

namespace {

// The save decisions.
constexpr int kCancel = 0;
constexpr int kNewName = 1;
constexpr int kInPlace = 2;
constexpr int kDoNotSave = 3;

constexpr const char* kCrLf = "\r\n";

// A project store that a save as copies before it saves into the copy.
bool IsCopyableStore(const fs::path& package) {
  // An album without a package has an empty path here, which is no regular file, so nothing is
  // copied for it.
  std::error_code error;
  return fs::is_regular_file(package, error) && !TProjectKinds::IsAlbumArchive(package) &&
         !packages::TNVB::IsExt(package.extension().string());
}

// A missing file does not count as read-only, so a target yet to be created passes. Mode 0444
// lacks the owner's write bit and gives true, 0644 gives false.
bool ReadOnly(const fs::path& file) {
  std::error_code error;
  const fs::file_status status = fs::status(file, error);
  return !error && fs::exists(status) &&
         (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

bool Writable(const fs::path& target) {
  // The path is made absolute first because a bare file name has an empty parent path, which would
  // leave no folder to test.
  return foundation::IsFolderWritable(fs::absolute(target).parent_path()) && !ReadOnly(target);
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  // The first test sees through links and different spellings but needs existing files; the second
  // still matches equal paths when the file is not there yet.
  return fs::equivalent(a, b, error) || fs::absolute(a) == fs::absolute(b);
}

// A full disk or quota as the system reports it.
bool IsStorageError(const std::exception& error) {
  const auto* write = dynamic_cast<const platform::EFileWriteError*>(&error);
  return write && (write->Error() == ENOSPC || write->Error() == EDQUOT);
}

// Total and done both pass through here, so the progress bar keeps one scale: a package of
// 734003200 bytes runs from 0 to 700.
int64_t WholeMiB(int64_t bytes) {
  return static_cast<int64_t>(platform::DelphiRound(static_cast<double>(bytes) / 1024 / 1024));
}

// Creating the target for writing and deleting it again tells whether it can be saved there.
void ProbeTarget(const fs::path& target) {
  platform::TFileOps& ops = platform::FileOps();
  // O_EXCL makes the open fail on an existing file, so the probe can't empty or delete one. Call
  // it only for a target that does not exist.
  const int fd = ops.Open(target, O_WRONLY | O_CREAT | O_EXCL, 0644);
  ops.Close(fd, target);
  std::error_code error;
  if (!fs::exists(target, error)) throw std::runtime_error("cannot create file");
  ops.Remove(target);
}

}  // namespace

TSaveOutcome TEditorWindowModel::SaveWithQuestion(const TSaveRequest& asked) {
  TSaveOutcome outcome;
  album::TDocument* document = FFacade.GetDocument();
  if (!document) return outcome;
  TSaveRequest request = asked;
  // Runs before the decision about saving, so that whatever the removal changes in the album is
  // taken into account there.
  RemoveBrokenResources();
  // An old project is marked as changed so that NeedsSaving lets it through even when the user
  // edited nothing.
  if (TProjectKinds::IsOldProject(FCurrentFile)) document->SetModified(true);
  if (TProjectKinds::IsAlbumArchive(FCurrentFile)) {
    // Album archives are never overwritten.
    document->SetModified(true);
    // Both flags together lead Decide straight to the name dialog, also when the request came from
    // going back, closing or ordering.
    request.NoQuestion = request.ForceNewName = true;
  }
  FView.SetWindowEnabled(false);
  // An order stops after a repair with Result still at kNotSaved, so the user gets the album back
  // with its new page count. Other saves go on with the repaired album.
  if (RepairPageCount(*document) && request.OrderMode) {
    FView.SetWindowEnabled(true);
    return outcome;
  }
  if (request.OrderMode && !Confirmed(request, *document)) {
    outcome.SavedFile = FCurrentFile;
    FView.SetWindowEnabled(true);
    return outcome;
  }
  if (!NeedsSaving(request, *document)) {
    outcome.SavedFile = FCurrentFile;
    outcome.Result = TSaveOutcome::kSaved;
    FView.SetWindowEnabled(true);
    return outcome;
  }
  FCopyFirst = false;
  fs::path target;
  // EnsureWritable holds a reference to target, so it sees the path Decide put there and may
  // replace it, along with the decision, by a new name.
  const int decision = EnsureWritable(Decide(request, *document, target), target);
  if (decision == kCancel)
    outcome.Result = TSaveOutcome::kCancelled;
  else if (decision != kDoNotSave)
    Store(decision, target, outcome);
  FView.SetWindowEnabled(true);
  FReminder.Renew();
  return outcome;
}

bool TEditorWindowModel::RepairPageCount(album::TDocument& document) {
  const album::TPage* first = document.GetPage(0);
  const int pages = FFacade.GetProduct().Chosen.Pages;
  // Only a book, whose first page is a cover, is repaired, and only when the product states a page
  // count. With 40 pages in the product and 38 editable ones in the album, the album is set to 40.
  if (pages <= 0 || !first || !first->IsCover() || document.GetEditablePageCount() == pages)
    return false;
  FPrompts.ShowInformation(Text("IDS_56") + kCrLf + Text("IDS_57") + kCrLf + Text("IDS_58"));
  document.SetPageCount(pages, nullptr, true);
  return true;
}

bool TEditorWindowModel::Confirmed(const TSaveRequest& request, album::TDocument& document) {
  const std::string cutTexts = TOrderWarnings::CutTexts(document);
  const std::string emptyFrames = TOrderWarnings::EmptyFrames(document);
  if (!request.Confirm || !FConfirmation) return true;
  return FConfirmation->ShowConfirmation(emptyFrames, cutTexts, request.PreviewAvailable, [this] {
    FView.ShowPreview();
  }) != IPurchaseConfirmation::kBackToEditing;
}

bool TEditorWindowModel::NeedsSaving(const TSaveRequest& request,
                                     const album::TDocument& document) const {
  if (request.ForceNewName || document.Modified()) return true;
  // An unchanged album is still saved when its current file is not a project of either kind, as
  // there is no stored project yet that holds it.
  return !TProjectKinds::IsOldProject(FCurrentFile) && !TProjectKinds::IsProjectStore(FCurrentFile);
}

int TEditorWindowModel::Decide(const TSaveRequest& request, const album::TDocument& document,
                               fs::path& target) {
  const auto ask = [&] {
    if (request.OrderMode) {
      const auto answer = FPrompts.Ask(Text("IDS_53") + "\n\r" + Text("IDS_54"), false);
      // Every answer except Yes counts as No in an order, so the order ends as not saved and never
      // as cancelled.
      return answer == IEditorPrompts::TAnswer::Yes ? IEditorPrompts::TAnswer::Yes
                                                    : IEditorPrompts::TAnswer::No;
    }
    return FPrompts.Ask(Text("IDS_55"), true);
  };
  const auto decisionOf = [](IEditorPrompts::TAnswer answer, int yes) {
    if (answer == IEditorPrompts::TAnswer::Cancel) return kCancel;
    return answer == IEditorPrompts::TAnswer::Yes ? yes : kDoNotSave;
  };
  if (document.Untitled()) {
    const int decision = request.NoQuestion ? kNewName : decisionOf(ask(), kNewName);
    return decision == kNewName ? AskNewName(target) : decision;
  }
  const int decision = request.NoQuestion ? kInPlace : decisionOf(ask(), kInPlace);
  if (decision != kInPlace) return decision;
  target = ApplicationFacadeHE::ProjectStoreTarget(FCurrentFile);
  // ForceNewName alone does not open the name dialog for a titled album; it takes effect here only
  // together with NoQuestion.
  return request.NoQuestion && request.ForceNewName ? AskNewName(target) : kInPlace;
}

int TEditorWindowModel::AskNewName(fs::path& target) {
  const fs::path chosen = AskProjectFileName(FCurrentFile.stem().string());
  if (chosen.empty()) return kCancel;
  target = chosen;
  return kNewName;
}

int TEditorWindowModel::EnsureWritable(int decision, fs::path& target) {
  // Only a save in place is tested here. Once the loop runs, the decision turns into kNewName or
  // kCancel, so Store treats the replacement path as a new file.
  if (decision != kInPlace || Writable(target)) return decision;
  do {
    FPrompts.ShowInformation(Text("IDS_68"));
    decision = AskNewName(target);
  } while (decision == kNewName && !Writable(target));
  return decision;
}

void TEditorWindowModel::Store(int decision, const fs::path& target, TSaveOutcome& outcome) {
  album::TDocument& document = *FFacade.GetDocument();
  const fs::path package = document.GetPackageFileName();
  // Choosing the album's own package as the new name must not count as a new file: setting it
  // aside or copying it onto itself would take away the store the album still refers to.
  const bool onPackage = !package.empty() && SameFile(target, package);
  const bool newFile = decision == kNewName && !onPackage;
  std::optional<TTargetSetAside> aside;
  try {
    if (newFile) aside.emplace(target);
  } catch (const std::exception&) {
    FPrompts.ShowError(Text("IDS_69") + target.string());
    outcome.Failed = true;
  }
  if (!outcome.Failed && newFile && IsCopyableStore(package))
    outcome.Failed = !CopyPackageTo(target);
  outcome.SavedFile = target;
  if (!outcome.Failed) {
    try {
      FFacade.SaveProject(target, FCopyFirst);
    } catch (const std::exception& failure) {
      outcome.Failed = true;
      std::error_code error;
      // The partly written target is removed before the set-aside ends without Commit, so its name
      // is free at that moment. A save in place skips the removal, because the target is the
      // user's existing project.
      if (newFile) fs::remove(target, error);
      aside.reset();
      ReportSaveFailure(decision, failure, onPackage);
    }
  }
  if (!outcome.Failed) {
    if (aside) aside->Commit();
    if (decision == kNewName) {
      FCurrentFile = target;
      document.SetPackageFileName(target);
    }
  }
  // Also set after a failed step, so Result alone does not prove that the file was written;
  // callers must test Failed too.
  outcome.Result = TSaveOutcome::kSaved;
  Saved(FCurrentFile);
}

bool TEditorWindowModel::CopyPackageTo(const fs::path& target) {
  album::TDocument& document = *FFacade.GetDocument();
  IProgressView& progress = FFacade.ProgressView();
  FFacade.ShowProgressText(Text("IDS_70"));
  progress.SetPosition(0);
  try {
    foundation::TUtil::CopyFileBytes(document.GetPackageFileName(), target,
                                     [&](int64_t total, int64_t done) {
                                       progress.SetMax(WholeMiB(total));
                                       progress.SetPosition(WholeMiB(done));
                                     });
  } catch (const std::exception&) {
    progress.Hide();
    FPrompts.ShowError(Text("IDS_71") + target.string());
    return false;
  }
  progress.Hide();
  try {
    // A copy can inherit read-only permissions from its source, and the save that follows has to
    // write into it.
    fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
    // Earlier .old entries go first, so that the .def entries renamed to .old next do not meet
    // entries of the same name.
    packages::TPackage::DeleteStoreFile(target, "", "*.old");
    packages::TPackage::ChangeStoreFileExt(target, "", "*.def", ".old");
  } catch (const std::exception&) {
    FPrompts.ShowError(Text("IDS_75") + target.string());
    return false;
  }
  return true;
}

void TEditorWindowModel::ReportSaveFailure(int decision, const std::exception& failure,
                                           bool onPackage) {
  const std::string head = Text("IDS_78") + kCrLf;
  if (dynamic_cast<const TZipErrorexception2*>(&failure)) {
    FPrompts.ShowInformation(head + Text("IDS_81") + kCrLf);
  } else if (IsStorageError(failure)) {
    FPrompts.ShowInformation(head + Text("IDS_79") + kCrLf);
  } else if (decision == kNewName && !onPackage) {
    FPrompts.ShowInformation(head + Text("IDS_84") + kCrLf);
  } else {
    // The exception skips the rest of SaveWithQuestion, so the window has to be enabled here. This
    // branch serves failures on the existing project that are neither archive nor storage errors;
    // the caller then gets an exception and no outcome.
    FView.SetWindowEnabled(true);
    throw std::runtime_error(Text("IDS_82") + failure.what());
  }
}

void TEditorWindowModel::Saved(const fs::path& file) {
  FProjectName = file.stem().string();
  ShowTitle();
  if (OnSaved) OnSaved(file);
}

fs::path TEditorWindowModel::AskProjectFileName(const std::string& defaultName) {
  using foundation::TAppFolders;
  const std::string extension = packages::TNVC::GetProjectExt();
  fs::path folder = TAppFolders::GetSpecialFolderPath(foundation::sfDocuments) /
                    (Text("IDS_152").substr(1) + packages::TPackage::GetApplicationName());
  fs::create_directories(folder);
  std::string name = defaultName;
  // After a bad folder or name the dialog starts afresh on the desktop with an empty name. The
  // other refusals keep folder and name as they were.
  const auto again = [&](const std::string& notice) {
    name.clear();
    folder = TAppFolders::GetSpecialFolderPath(foundation::sfDesktop);
    FPrompts.ShowInformation(notice);
  };
  for (;;) {
    std::optional<fs::path> chosen;
    try {
      chosen = FView.ChooseSaveFile(folder, name, extension);
    } catch (const std::exception&) {
      // A dialog that throws is treated like a cancelled one.
      chosen.reset();
    }
    if (!chosen) return {};
    const std::string file = chosen->filename().string();
    std::string stem = file;
    if (TProjectKinds::SameName(chosen->extension().string(), extension))
      stem = chosen->stem().string();
    std::error_code error;
    if (!fs::is_directory(chosen->parent_path(), error)) {
      again(Text("IDS_153"));
      continue;
    }
    // The project extension is already stripped here, so a dot left in the stem is refused:
    // "trip.v2" is turned down, while "trip" passes with or without the extension.
    if (stem.find('.') != std::string::npos) {
      again(Text("IDS_154"));
      continue;
    }
    const fs::path target = chosen->parent_path() / (TProjectFileName::Trimmed(stem) + extension);
    if (fs::exists(target, error)) {
      std::string question = Text("IDS_160");
      // The text must contain "%s"; without it find returns npos and replace throws
      // std::out_of_range.
      question.replace(question.find("%s"), 2, file);
      // The old file is set aside by the save and deleted only once the new one is whole.
      if (FPrompts.Ask(question, false) == IEditorPrompts::TAnswer::Yes) return target;
      continue;
    }
    if (foundation::GetDriveKind(chosen->parent_path()) == foundation::dkCDROM) {
      FPrompts.ShowInformation(Text("IDS_157"));
      continue;
    }
    try {
      ProbeTarget(target);
      return target;
    } catch (const std::exception&) {
      FPrompts.ShowInformation(TProjectFileName::IsValid(file) ? Text("IDS_159") : Text("IDS_158"));
    }
  }
}

// --- the commands ---

TSaveOutcome TEditorWindowModel::SaveCommand() {
  TSaveRequest request;
  request.NoQuestion = true;
  const album::TDocument* document = FFacade.GetDocument();
  // An untitled album has no file of its own to test. For a titled one that can't be written,
  // ForceNewName brings up the name dialog even if nothing was changed.
  if (document && !document->Untitled() && !Writable(FCurrentFile)) {
    FPrompts.ShowInformation(Text("IDS_68"));
    request.ForceNewName = true;
  }
  return SaveWithQuestion(request);
}

void TEditorWindowModel::SaveAsCommand() {
  TSaveRequest request;
  request.NoQuestion = request.ForceNewName = true;
  SaveWithQuestion(request);
}

void TEditorWindowModel::BackCommand() {
  const TSaveOutcome outcome = SaveWithQuestion({});
  // Answering No leaves the editor and drops the changes; a cancelled or failed save stays in it.
  if (outcome.Result == TSaveOutcome::kNotSaved ||
      (outcome.Result == TSaveOutcome::kSaved && !outcome.Failed))
    CloseAndExit(kExitBack);
}

bool TEditorWindowModel::CloseQuery() {
  // A running save or composition wizard keeps the window disabled, so closing is refused until it
  // ends.
  if (!FView.WindowEnabled()) return false;
  const TSaveOutcome outcome = SaveWithQuestion({});
  // A failed save keeps the album open with its changes.
  if (outcome.Result == TSaveOutcome::kCancelled || outcome.Failed) return false;
  try {
    CloseDocument();
  } catch (const std::exception& error) {
    throw TECloseDocument(std::string(".closedocument: ") + error.what());
  }
  if (OnTerminate) OnTerminate();
  return true;
}

int TEditorWindowModel::OrderCommand(bool confirm) {
  // Stopped first so that no reminder comes up during the order's own questions.
  FReminder.Stop();
  TSaveRequest request;
  request.OrderMode = true;
  request.Confirm = confirm;
  request.PreviewAvailable = FView.PreviewAvailable();
  const TSaveOutcome outcome = SaveWithQuestion(request);
  // An album with nothing to save also reports kSaved, with the current file as SavedFile, so its
  // order proceeds.
  if (outcome.Failed || outcome.Result != TSaveOutcome::kSaved) return 0;
  FCurrentFile = outcome.SavedFile;
  FRequest.Kind = TLoadKind::SavedProject;
  FRequest.File = outcome.SavedFile;
  FExitCode = kExitOrder;
  // Without a handler the order counts as accepted; a handler can refuse it by clearing allow,
  // which makes the result 0 although the project is saved.
  bool allow = true;
  if (OnExit) OnExit(kExitOrder, allow);
  return allow ? 1 : 0;
}

}  // namespace editor
