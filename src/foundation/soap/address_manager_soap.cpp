/*
 * Gives the program one shared holder for the address manager service, through which both fetching
 * and releasing the proxy go.
 */
#include "foundation/soap/address_manager_soap.h"

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"

namespace foundation {

TSoapServiceHolder& AddressManagerSoapService() {
  // Initialised once, so a namespace changed in the settings file later is not picked up until the
  // program restarts.
  static TSoapServiceHolder service(
      TSoapSettings::Read(TConnectSettings::DefaultFile()).NamespaceOf("addressManagerSoap"));
  return service;
}

THTTPRIOEx* GetAddressManagerSoap(const std::string& url, int connectTimeout, int receiveTimeout,
                                  TSoapCacheHook readHook, TSoapCacheHook writeHook) {
  return AddressManagerSoapService().Get(url, connectTimeout, receiveTimeout, std::move(readHook),
                                         std::move(writeHook));
}

void ReleaseAddressManagerSoap() { AddressManagerSoapService().Release(); }

}  // namespace foundation
