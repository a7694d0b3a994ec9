#pragma once

#include <string>

namespace editor {

// The message boxes the editor's panels show; the program's are skinned message boxes, tests
// record and answer them.
class IEditorMessages {
 public:
  virtual ~IEditorMessages() = default;
  // Information icon, OK button.
  virtual void ShowInformation(const std::string& text) = 0;
  // A plain notice, OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // Confirmation icon, Yes and No; true for Yes.
  virtual bool Confirm(const std::string& text) = 0;
};

}  // namespace editor
