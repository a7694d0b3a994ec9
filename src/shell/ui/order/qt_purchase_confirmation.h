#pragma once

#include "editor/window/purchase_confirmation.h"

namespace shell {

// The editor's purchase confirmation on the order dispatch's window "Información".
class TQtPurchaseConfirmation : public editor::IPurchaseConfirmation {
 public:
  int ShowConfirmation(const std::string& warning1, const std::string& warning2, bool showPreview,
                       std::function<void()> preview) override;
};

}  // namespace shell
