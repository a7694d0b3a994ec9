#pragma once

#include <string>
#include <vector>

#include "editor/facade/editor_messages.h"

namespace editortest {

// Keeps every message shown, by kind, and answers each confirmation with Answer.
class TRecordingMessages : public editor::IEditorMessages {
 public:
  bool Answer = true;
  std::vector<std::string> Informations, Messages, Confirmations;

  void ShowInformation(const std::string& text) override { Informations.push_back(text); }
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  bool Confirm(const std::string& text) override {
    Confirmations.push_back(text);
    return Answer;
  }
};

}  // namespace editortest
