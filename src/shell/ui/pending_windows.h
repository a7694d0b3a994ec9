#pragma once

#include <string>

#include "shell/wizard/burn_window.h"
#include "shell/wizard/channel_chooser.h"
#include "shell/wizard/send_window.h"

namespace shell {

// The windows of the wizard that are not part of the program yet: each one says so and leads
// back to the start page, so the program's way stays whole while they are missing.
class TPendingWindows : public IChannelChooser, public ISendWindow, public IBurnWindow {
 public:
  static constexpr const char* kNotAvailable = "Esta ventana todavía no está disponible: ";

  int ChooseSendMode(bool, bool, bool, int&) override { return kCancelled; }
  void InitializeSend(bool, const TAlbumList&) override {}
  bool Prepared() const override { return false; }
  std::optional<foundation::dbinterface::distribuidorData> Distributor() const override {
    return std::nullopt;
  }
  void SetOrder(const std::string&, const std::string&, const std::string&,
                std::function<bool()>) override {}
  int ShowSendDialog(bool, bool, bool, bool) override { return 0; }
  int ShowBurnDialog(const std::filesystem::path&, const std::filesystem::path&, bool) override {
    return 0;
  }

 private:
  static void Tell(const std::string& window);
};

}  // namespace shell
