#pragma once

#include <functional>
#include <memory>

#include "shell/order/send_job_builder.h"
#include "shell/wizard/send_window.h"

namespace order {
class TfrmSendAlbum;
}

namespace shell {

// The order dispatch's send window "Enviar por internet" as the wizard controller drives it:
// its order is the album open in the editor, and a confirmed order reaches the controller's
// send callback. The window is made the first time the controller reaches for it: the first
// window of the program does not need it.
class TSendWindowAdapter : public ISendWindow {
 public:
  using TMakeWindow = std::function<std::unique_ptr<order::TfrmSendAlbum>()>;

  // customerLoggedIn: whether the customer logged in on the splash in this run.
  TSendWindowAdapter(TMakeWindow makeWindow, std::unique_ptr<TSendJobBuilder> job,
                     std::function<bool()> customerLoggedIn);
  ~TSendWindowAdapter() override;
  TSendWindowAdapter(const TSendWindowAdapter&) = delete;
  TSendWindowAdapter& operator=(const TSendWindowAdapter&) = delete;

  // The installation's window and order, with the payment page in Qt WebEngine.
  static std::unique_ptr<TSendWindowAdapter> ForInstallation(
      TSendJobBuilder::TProjectFile projectFile, std::function<bool()> customerLoggedIn);

  void InitializeSend(bool servedFromCache, const TAlbumList& albums) override;
  bool Prepared() const override;
  std::optional<foundation::dbinterface::distribuidorData> Distributor() const override;
  void SetOrder(const std::string& productId, const std::string& productCode,
                const std::string& editionCode, std::function<bool()> onSendDone) override;
  int ShowSendDialog(bool directSending, bool selfRegistration, bool rememberPassword,
                     bool inviteFriend) override;

  order::TfrmSendAlbum& Window() const;

  // The product list the send window checks an order against.
  static std::vector<foundation::dbinterface::albumData> Catalogue(const TAlbumList& albums);

 private:
  TMakeWindow FMakeWindow;
  mutable std::unique_ptr<order::TfrmSendAlbum> FWindow;
  std::unique_ptr<TSendJobBuilder> FJob;
  std::function<bool()> FCustomerLoggedIn;
  std::function<bool()> FOnSendDone;
};

}  // namespace shell
