/*
 * Maps the service's distributor record, or the batch mode, to one set of switches.
 */
#include "shell/catalogue/distributor_switches.h"

namespace shell {

TDistributorSwitches TDistributorSwitches::From(
    const std::optional<foundation::dbinterface::distribuidorData>& record) {
  if (!record || record->errorCode != 0) return {};
  // The values are matched by position and every member is a bool, so a swapped pair would still
  // compile: keep the header's order.
  return {record->envio_cd,
          record->envio_internet,
          record->autoregistro_clientes,
          record->recordar_password,
          record->ver_dialog_invitar_amigo,
          record->ver_cliparts,
          record->ver_marcos,
          record->ver_mascaras,
          record->ver_formas};
}

TDistributorSwitches TDistributorSwitches::Batch() {
  return {true, false, false, false, false, true, true, true, true};
}

}  // namespace shell
