#pragma once

#include <optional>

#include "foundation/soap/db_interface_soap.h"

namespace shell {

// The distributor's feature switches.
struct TDistributorSwitches {
  bool BurnToDisc = false;          // envio_cd
  bool InternetUpload = false;      // envio_internet
  bool SelfRegistration = false;    // autoregistro_clientes
  bool RememberPassword = false;    // recordar_password
  bool InviteFriendDialog = false;  // ver_dialog_invitar_amigo
  bool Cliparts = false;            // ver_cliparts
  bool Frames = false;              // ver_marcos
  bool Masks = false;               // ver_mascaras
  bool Shapes = false;              // ver_formas

  // All off for a record with an error code other than 0, or none.
  static TDistributorSwitches From(
      const std::optional<foundation::dbinterface::distribuidorData>& record);
  // The fixed switches of the batch mode: disc and every resource tab, nothing online.
  static TDistributorSwitches Batch();
  bool operator==(const TDistributorSwitches&) const = default;
};

}  // namespace shell
