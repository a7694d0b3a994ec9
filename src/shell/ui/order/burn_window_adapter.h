#pragma once

#include "shell/wizard/burn_window.h"

namespace order {
class TFrmBurn;
}

namespace shell {

// The order dispatch's burn window "Grabar pedido en CD o memoria" as the wizard controller
// shows it. The window keeps the editor open after a burn as well, so the controller never
// hears kBurnt from it. The window is reached through its accessor at the first burn, which
// makes it then.
class TBurnWindowAdapter : public IBurnWindow {
 public:
  explicit TBurnWindowAdapter(order::TFrmBurn& (*window)());

  int ShowBurnDialog(const std::filesystem::path& projectFile,
                     const std::filesystem::path& customerFile, bool batchMode) override;

 private:
  order::TFrmBurn& (*FWindow)();
};

}  // namespace shell
