#pragma once

#include <functional>
#include <optional>
#include <string>

#include "foundation/soap/db_interface_soap.h"
#include "shell/catalogue/catalog_builder.h"

namespace shell {

// The send window as the wizard controller drives it.
class ISendWindow {
 public:
  virtual ~ISendWindow() = default;
  static constexpr int kOrderDone = 1;
  // The preparation (once per run) with the product list's results.
  virtual void InitializeSend(bool servedFromCache, const TAlbumList& albums) = 0;
  virtual bool Prepared() const = 0;
  // The send form's own copy of the distributor data, when it holds a valid one.
  virtual std::optional<foundation::dbinterface::distribuidorData> Distributor() const = 0;
  virtual void SetOrder(const std::string& productId, const std::string& productCode,
                        const std::string& editionCode, std::function<bool()> onSendDone) = 0;
  virtual int ShowSendDialog(bool directSending, bool selfRegistration, bool rememberPassword,
                             bool inviteFriend) = 0;
};

}  // namespace shell
