#pragma once

#include <string>

namespace editor {

// The editor window's message boxes; the program's go through the shared dialog runner.
class IEditorPrompts {
 public:
  enum class TAnswer { Yes, No, Cancel };

  virtual ~IEditorPrompts() = default;
  // Information icon, OK.
  virtual void ShowInformation(const std::string& text) = 0;
  // Error icon, OK.
  virtual void ShowError(const std::string& text) = 0;
  // Question icon, Yes and No, and Cancel when withCancel.
  virtual TAnswer Ask(const std::string& text, bool withCancel) = 0;
  // Error icon, Yes and No: true for Yes.
  virtual bool AskAfterError(const std::string& text) = 0;
};

}  // namespace editor
