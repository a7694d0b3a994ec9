/*
 * Holds the state behind the two burn buttons: Begin resets it, Start validates and saves the
 * customer, Cancel disables one channel's button, and Done enables it again after a failure or
 * requests the close after a success.
 */
#include "order/burn/burn_project.h"

#include <utility>

namespace order {

void TBurnProject::Begin(std::filesystem::path projectFile, std::filesystem::path customerFile) {
  FProjectFile = std::move(projectFile);
  FCustomerFile = std::move(customerFile);
  FCustomer = TBurnCustomer::Load(FCustomerFile);
  FDiscEnabled = FDriveEnabled = true;
  FClose = false;
}

std::string TBurnProject::Start(TChannel) {
  // Incomplete data return before Save, so the customer file keeps its earlier contents.
  if (!FCustomer.Complete()) return "Ha de rellenar los campos marcados con un *";
  FCustomer.Save(FCustomerFile);
  return {};
}

void TBurnProject::Cancel(TChannel channel) {
  (channel == TChannel::Disc ? FDiscEnabled : FDriveEnabled) = false;
}

std::string TBurnProject::Done(TChannel channel, bool result, const std::string& text) {
  const bool disc = channel == TChannel::Disc;
  if (result) {
    // The close is requested for either channel, and only Begin withdraws it.
    FClose = true;
    return disc ? "El proyecto se ha grabado correctamente"
                : "El pedido se ha grabado correctamente";
  }
  (disc ? FDiscEnabled : FDriveEnabled) = true;
  return (disc ? "La grabación ha fallado o ha sido cancelada: "
               : "La escritura ha fallado o ha sido cancelada: ") +
         text;
}

bool TBurnProject::Enabled(TChannel channel) const {
  return channel == TChannel::Disc ? FDiscEnabled : FDriveEnabled;
}

}  // namespace order
