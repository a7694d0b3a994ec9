#pragma once

#include <functional>
#include <string>

namespace editor {

// The purchase confirmation the order command shows before it saves; the order dispatch's
// window in the program, handed in by the shell.
class IPurchaseConfirmation {
 public:
  static constexpr int kAccept = 1;
  static constexpr int kBackToEditing = 2;

  virtual ~IPurchaseConfirmation() = default;
  virtual int ShowConfirmation(const std::string& warning1, const std::string& warning2,
                               bool showPreview, std::function<void()> preview) = 0;
};

}  // namespace editor
