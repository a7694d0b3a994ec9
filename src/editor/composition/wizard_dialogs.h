#pragma once

#include <string>

namespace editor {

// The message boxes of the composition wizards.
class IWizardDialogs {
 public:
  virtual ~IWizardDialogs() = default;
  // Information icon, OK button.
  virtual void ShowInformation(const std::string& text) = 0;
  // Error icon, OK button.
  virtual void ShowError(const std::string& text) = 0;
  // Information icon, Yes and No; true for Yes.
  virtual bool AskInformation(const std::string& text) = 0;
};

}  // namespace editor
