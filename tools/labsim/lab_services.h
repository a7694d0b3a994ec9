#pragma once

#include <vector>

#include "soap_operation.h"

namespace labsim {

// The lab's three services with the operations the program calls, answered from LabData.
const std::vector<ServiceDef>& LabServices();

}  // namespace labsim
