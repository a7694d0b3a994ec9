#pragma once

#include "editor/composition/wizard_dialogs.h"

namespace editor {

// The composition wizards' message boxes through the program's dialog runner.
class TQtWizardDialogs : public IWizardDialogs {
 public:
  void ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskInformation(const std::string& text) override;
};

}  // namespace editor
