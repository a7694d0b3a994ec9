/*
 * Keeps one process-wide holder for the foliantoServicesSoap service and forwards to it.
 */
#include "foundation/soap/folianto_services_soap.h"

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"

namespace foundation {

TSoapServiceHolder& FoliantoServicesSoapService() {
  // The settings are read once, at the first call, so the namespace stays fixed until the process
  // ends; a read that throws is repeated at the next call.
  static TSoapServiceHolder service(
      TSoapSettings::Read(TConnectSettings::DefaultFile()).NamespaceOf("foliantoServicesSoap"));
  return service;
}

// No call of this service is cached: it never has hooks.
THTTPRIOEx* GetFoliantoServicesSoap(const std::string& url, int connectTimeout,
                                    int receiveTimeout) {
  return FoliantoServicesSoapService().Get(url, connectTimeout, receiveTimeout, {}, {});
}

void ReleaseFoliantoServicesSoap() { FoliantoServicesSoapService().Release(); }

}  // namespace foundation
