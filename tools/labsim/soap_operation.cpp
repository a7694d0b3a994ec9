/*
 * Finds a service's operation by exact, case-sensitive name; an unknown name gives nullptr.
 */
#include "soap_operation.h"

namespace labsim {

const OperationDef* ServiceDef::Find(std::string_view operation) const {
  for (const OperationDef& op : operations) {
    if (op.name == operation) return &op;
  }
  return nullptr;
}

}  // namespace labsim
