#pragma once

#include "shell/wizard/shell_host.h"

namespace shell {

class TSplash;

// The application and its main window, the splash, for the wizard controller.
class TQtShellHost : public IShellHost {
 public:
  explicit TQtShellHost(TSplash& splash) : FSplash(splash) {}
  void Quit() override;
  void ProcessMessages() override;
  void SetBusy(bool busy) override;
  void ShrinkSplash() override;

 private:
  TSplash& FSplash;
};

}  // namespace shell
