#pragma once

#include "editor/window/editor_prompts.h"

namespace editor {

// The editor window's message boxes through the program's dialog runner.
class TQtEditorPrompts : public IEditorPrompts {
 public:
  void ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  TAnswer Ask(const std::string& text, bool withCancel) override;
  bool AskAfterError(const std::string& text) override;
};

}  // namespace editor
