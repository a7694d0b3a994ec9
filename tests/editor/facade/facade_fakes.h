#pragma once

#include <optional>
#include <string>
#include <vector>

#include "album/document/document.h"
#include "editor/facade/document_host.h"
#include "editor/facade/facade_dialogs.h"
#include "editor/facade/progress_view.h"

namespace editortest {

// Records what the facade shows in the progress window.
class TRecordingProgress : public editor::IProgressView {
 public:
  std::optional<std::string> Title;
  // Every title in the order shown.
  std::vector<std::string> Titles;
  std::optional<int64_t> Min, Max, Position;
  bool Shown = false;
  int Hides = 0;

  void SetTitle(const std::string& text) override {
    Title = text;
    Titles.push_back(text);
  }
  void SetMin(int64_t value) override { Min = value; }
  void SetMax(int64_t value) override { Max = value; }
  void SetPosition(int64_t value) override { Position = value; }
  bool Visible() const override { return Shown; }
  void Show() override { Shown = true; }
  void Refresh() override {}
  void Hide() override {
    Shown = false;
    ++Hides;
  }
  void ProcessMessages() override {}
};

// Answers every question with Answer and keeps the texts shown.
class TScriptedDialogs : public editor::IFacadeDialogs {
 public:
  bool Answer = false;
  std::vector<std::string> Errors;
  std::vector<std::string> Questions;

  void ShowError(const std::string& text) override { Errors.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    Questions.push_back(text);
    return Answer;
  }
};

// A panel that only remembers which document it shows.
class TRecordingHost : public editor::IDocumentHost {
 public:
  album::TDocument* Shown = nullptr;
  int Releases = 0;

  void Adopt(album::TDocument& document) override { Shown = &document; }
  void Release(album::TDocument& document) override {
    if (Shown == &document) Shown = nullptr;
    ++Releases;
  }
};

}  // namespace editortest
