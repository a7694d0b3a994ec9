#pragma once

#include "editor/facade/editor_messages.h"

namespace editor {

// The panels' message boxes through the program's dialog runner.
class TQtEditorMessages : public IEditorMessages {
 public:
  void ShowInformation(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool Confirm(const std::string& text) override;
};

}  // namespace editor
