/*
 * Keeps one process-wide holder for the dbinterfaceSoap service and passes the free functions
 * through to it.
 */
#include "foundation/soap/db_interface_soap.h"

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"

namespace foundation {

TSoapServiceHolder& DbInterfaceSoapService() {
  // Runs once, guarded by the language against two threads arriving together; a later edit of the
  // settings file is not seen by this process. If the read throws, the next call tries again.
  static TSoapServiceHolder service(
      TSoapSettings::Read(TConnectSettings::DefaultFile()).NamespaceOf("dbinterfaceSoap"));
  return service;
}

THTTPRIOEx* GetDbInterfaceSoap(const std::string& url, int connectTimeout, int receiveTimeout,
                               TSoapCacheHook readHook, TSoapCacheHook writeHook) {
  return DbInterfaceSoapService().Get(url, connectTimeout, receiveTimeout, std::move(readHook),
                                      std::move(writeHook));
}

void ReleaseDbInterfaceSoap() { DbInterfaceSoapService().Release(); }

bool DbInterfaceServedLocally() { return DbInterfaceSoapService().ServedLocally(); }

}  // namespace foundation
