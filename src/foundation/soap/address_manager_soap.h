/*
 * Declares the records and operations of one SOAP service from two macro lists, and the functions
 * that reach its shared proxy. Each list entry gives a name and its fields or parameters as a run
 * of (type, name) pairs without commas between them; an operation also names its result type. The
 * record list is expanded first because the operations use those records in their results. A new
 * field or operation is added in the lists alone.
 */
#pragma once

#include <string>

#include "foundation/soap/soap_record.h"
#include "foundation/soap/soap_service_holder.h"

// addressManagerSoap: where a producer's resources live (namespace NS_PRODUCT of connect.cfg).
namespace foundation::address_manager {

// clang-format off
#define PB_ADDRESS_MANAGER_TYPES(R)                                                                \
  R(resDirs, (int32_t, errorCode)(TSoapText, recursos_alta)(TSoapText, recursos_baixa)             \
    (TSoapText, entrada_feines)(TSoapText, thumbs_albums))                                         \
  R(resFtp, (int32_t, errorCode)(TSoapText, ftp_url)(bool, ftp_passive)(TSoapText, usr_thumbs)     \
    (TSoapText, pwd_thumbs)(TSoapText, usr_albums)(TSoapText, pwd_albums)(TSoapText, usr_input)    \
    (TSoapText, pwd_input)(TSoapText, usr_high)(TSoapText, pwd_high))                              \
  R(resFolianto, (TSoapText, url_frames)(TSoapText, url_cliparts)(TSoapText, url_masks)            \
    (TSoapText, url_formas))
// clang-format on

PB_ADDRESS_MANAGER_TYPES(PB_SOAP_RECORD)

// clang-format off
#define PB_ADDRESS_MANAGER_OPERATIONS(OP)                                                          \
  OP(getResourcesDirs, std::optional<resDirs>, (TSoapText, idProductor)(TSoapText, signature))     \
  OP(getResourcesFtp, std::optional<resFtp>, (TSoapText, idProductor)(TSoapText, signature))       \
  OP(getResourcesFolianto, std::optional<resFolianto>, (TSoapText, id_productor)                   \
    (TSoapText, signature))
// clang-format on

PB_ADDRESS_MANAGER_OPERATIONS(PB_SOAP_OPERATION)

}  // namespace foundation::address_manager

namespace foundation {

// The service's proxy and lock, created on first use with the namespace of connect.cfg.
TSoapServiceHolder& AddressManagerSoapService();
// Both cache hooks are empty unless the caller passes them.
THTTPRIOEx* GetAddressManagerSoap(const std::string& url, int connectTimeout, int receiveTimeout,
                                  TSoapCacheHook readHook = {}, TSoapCacheHook writeHook = {});
// Reaches the holder through AddressManagerSoapService, so a release before any other use still
// creates it.
void ReleaseAddressManagerSoap();

}  // namespace foundation
