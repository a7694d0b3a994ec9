/*
 * Fakes for the window, prompts, save alert and purchase confirmation let a test drive an editor
 * window model with no real interface. WindowFixture owns them and hands them to the model it
 * builds over the inherited Facade; a test sets their answers first and afterwards reads what they
 * recorded. Time is in the test's hands too: the model's clock returns Now, timers come from
 * Timers, and Advance moves both in step. A project is opened in two steps, SetRequest and then
 * OpenProject.
 */
#pragma once

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../facade/facade_fixture.h"
#include "editor/window/editor_prompts.h"
#include "editor/window/editor_window_model.h"
#include "editor/window/editor_window_view.h"
#include "editor/window/purchase_confirmation.h"
#include "editor/window/save_alert.h"
#include "platform/manual_timer.h"

namespace editortest {

// Answers the questions in turn (Cancel once they run out) and keeps every text shown.
class TScriptedPrompts : public editor::IEditorPrompts {
 public:
  std::deque<TAnswer> Answers;
  std::vector<std::string> Shown;
  std::vector<std::string> Questions;
  std::vector<std::string> ErrorQuestions;  // asked with the error icon
  // Runs as each question is asked, before it is answered.
  std::function<void()> OnQuestion;

  // Information and errors land in one list, so Shown keeps their order but not which kind each
  // text was.
  void ShowInformation(const std::string& text) override { Shown.push_back(text); }
  void ShowError(const std::string& text) override { Shown.push_back(text); }
  TAnswer Ask(const std::string& text, bool) override {
    Questions.push_back(text);
    return NextAnswer();
  }
  // Draws from the same queue as Ask, so answers are queued in the overall order of the questions.
  // No and Cancel both come back as false, and so does an empty queue.
  bool AskAfterError(const std::string& text) override {
    ErrorQuestions.push_back(text);
    return NextAnswer() == TAnswer::Yes;
  }

 private:
  TAnswer NextAnswer() {
    // The hook runs before the queue is looked at, so it may still push the answer to the very
    // question being asked.
    if (OnQuestion) OnQuestion();
    if (Answers.empty()) return TAnswer::Cancel;
    const TAnswer answer = Answers.front();
    Answers.pop_front();
    return answer;
  }
};

class TScriptedAlert : public editor::ISaveAlert {
 public:
  bool May = true;
  bool Showing = false;
  bool SaveNow = false;
  int Asked = 0;

  bool MustShow() const override { return May; }
  bool Visible() const override { return Showing; }
  bool AskSaveNow() override {
    ++Asked;
    return SaveNow;
  }
};

// The window as the model sees it; the save dialog answers the queued files (cancel after).
class TRecordingView : public editor::IEditorWindowView {
 public:
  bool Enabled = true;
  bool Shown = false;
  bool SaveButton = false;
  bool BookCommands = false;
  std::string Title;
  std::deque<std::filesystem::path> Files;
  int Dialogs = 0;
  bool BusyNow = false;
  bool Checked = true;
  bool Active = true;
  TRecordingHost Host;
  TScriptedAlert Alert;

  void SetWindowEnabled(bool enabled) override { Enabled = enabled; }
  // Returns what SetWindowEnabled last stored, so the model reads back its own changes.
  bool WindowEnabled() const override { return Enabled; }
  void ShowWindow() override { Shown = true; }
  void HideWindow() override { Shown = false; }
  void SetTitle(const std::string& name, const std::string& product) override {
    // Joined without a separator; one that should appear in the title has to come in with the
    // arguments.
    Title = name + product;
  }
  void SetSaveButtonVisible(bool visible) override { SaveButton = visible; }
  void SetPageNavigationVisible(bool) override {}
  void SetBookCommandsVisible(bool visible) override { BookCommands = visible; }
  bool PreviewAvailable() const override { return false; }
  void ShowPreview() override {}
  editor::IDocumentHost& DocumentHost() override { return Host; }
  std::optional<std::filesystem::path> ChooseSaveFile(const std::filesystem::path&,
                                                      const std::string&,
                                                      const std::string&) override {
    // Counted before the queue is checked, so a cancelled dialog counts as well.
    ++Dialogs;
    if (Files.empty()) return std::nullopt;
    const std::filesystem::path file = Files.front();
    Files.pop_front();
    return file;
  }
  void ProcessMessages() override {}
  bool Busy() const override { return BusyNow; }
  bool ReminderChecked() const override { return Checked; }
  bool ApplicationActive() const override { return Active; }
  editor::ISaveAlert& SaveAlert() override { return Alert; }
};

class TScriptedConfirmation : public editor::IPurchaseConfirmation {
 public:
  int Answer = kAccept;
  std::vector<std::string> Warnings;

  int ShowConfirmation(const std::string& warning1, const std::string& warning2, bool,
                       std::function<void()>) override {
    // Replaced on each call: after several confirmations just the last pair of texts is left. The
    // callback argument is not run.
    Warnings = {warning1, warning2};
    return Answer;
  }
};

// The editor window's model over a facade of its own, on manual timers and a clock the test
// moves; a product template "boda" is ready to open.
class WindowFixture : public FacadeFixture {
 protected:
  WindowFixture() {
    // Installed before the model exists, so a timer made during its construction is already a
    // manual one. Model is an optional for this reason: it can be built after this line.
    platform::SetTimerFactory(&Timers);
    // The clock captures the fixture and reads Now at each call, so later changes to Now are seen.
    Model.emplace(Facade, View, Prompts, [this] { return Now; });
    Model->OnDiagnosticMail = [this](const std::string& text) { Mails.push_back(text); };
    Model->OnExit = [this](int code, bool& allow) {
      Exits.push_back(code);
      allow = true;
    };
    Model->SetPurchaseConfirmation(&Confirmation);
    Template = MakeTemplate("boda", "id=T-1\r\nversion=1\r\n");
  }
  ~WindowFixture() override {
    // The project closes while the model is still there. The model then goes before the factory is
    // cleared, and while Mails and Exits, which its callbacks write to, still exist; as members
    // declared after Model they would otherwise be destroyed first.
    Facade.CloseProject();
    Model.reset();
    platform::SetTimerFactory(nullptr);
  }

  static editor::TLoadRequest Request(editor::TLoadKind kind, const std::filesystem::path& file) {
    editor::TLoadRequest request;
    request.Kind = kind;
    request.File = file;
    return request;
  }
  void OpenNewAlbum() {
    Model->SetRequest(Request(editor::TLoadKind::NewAlbum, Template));
    Model->OpenProject(false, dir_.path());
  }
  // A new album saved as "name.nvc2" and opened again as a saved project, unmodified.
  std::filesystem::path OpenSavedProject(const std::string& name = "viaje") {
    OpenNewAlbum();
    const std::filesystem::path store = dir_ / (name + ".nvc2");
    Facade.SaveProject(store, false);
    // The new album is closed first, so that the second opening really reads the stored project.
    Model->CloseDocument();
    Model->SetRequest(Request(editor::TLoadKind::SavedProject, store));
    Model->OpenProject(false, dir_.path());
    // Clears a modified mark that opening may have left, so a test sees just its own changes.
    Facade.GetDocument()->SetModified(false);
    return store;
  }
  // Needs an open project, since the document pointer is dereferenced unchecked.
  album::TDocument& Album() { return *Facade.GetDocument(); }
  // Goes minute by minute, moving the clock before the timers, so a timer that fires reads the
  // time it fires at. Advance of 3 minutes makes three steps of 60000 rather than one jump of
  // 180000.
  void Advance(std::chrono::minutes minutes) {
    for (int i = 0; i < minutes.count(); ++i) {
      Now += std::chrono::minutes(1);
      Timers.Advance(60000);
    }
  }

  platform::TManualTimers Timers;
  // A fixed start keeps results independent of the real time of day.
  std::chrono::system_clock::time_point Now{std::chrono::hours(1000)};
  TRecordingView View;
  TScriptedPrompts Prompts;
  TScriptedConfirmation Confirmation;
  std::optional<editor::TEditorWindowModel> Model;
  std::vector<std::string> Mails;
  std::vector<int> Exits;
  std::filesystem::path Template;
};

}  // namespace editortest
