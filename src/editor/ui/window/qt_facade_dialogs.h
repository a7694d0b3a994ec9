#pragma once

#include "editor/facade/facade_dialogs.h"

namespace editor {

// The facade's message boxes through the program's dialog runner.
class TQtFacadeDialogs : public IFacadeDialogs {
 public:
  void ShowError(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
};

}  // namespace editor
