#pragma once

#include "foundation/soap/soap_record.h"

// jobsManagerSoap: order state and payment notices (namespace NS_MAKER of connect.cfg). Nothing
// calls it, so it has no proxy; its requests are declared as the server publishes them.
namespace foundation::jobs_manager {

// clang-format off
#define PB_JOBS_MANAGER_OPERATIONS(OP)                                                             \
  OP(getPedido_State, int32_t, (TSoapText, idJob)(TSoapText, idDistribuidor)(TSoapText, signature))\
  OP(setPedido_State, bool, (TSoapText, idJob)(TSoapText, idDistribuidor)(int32_t, state)          \
    (TSoapText, url_transporte)(TSoapText, signature))                                             \
  OP(sendMailAvisoPago, bool, (TSoapText, idJob)(TSoapText, idDistribuidor)(TSoapText, signature))
// clang-format on

PB_JOBS_MANAGER_OPERATIONS(PB_SOAP_OPERATION)

}  // namespace foundation::jobs_manager
