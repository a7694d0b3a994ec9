#pragma once

#include <string>

namespace editor {

// The skinned message boxes of the facade and of the page-template drag objects it equips.
class IFacadeDialogs {
 public:
  virtual ~IFacadeDialogs() = default;
  // Error icon, OK button.
  virtual void ShowError(const std::string& text) = 0;
  // Question icon, Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
};

}  // namespace editor
