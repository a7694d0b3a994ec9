/*
 * Runs the product selection's two loads on one browser object. LoadCatalogue builds the server
 * addresses from the connect file and has them probed; LoadCatalog passes on the professional
 * login's code and the configured settings, so Configure has to come before it.
 */
#include "shell/browser/catalogue_session.h"

#include "foundation/soap/soap_settings.h"
#include "shell/login/prof_login.h"
#include "platform/ini_file.h"

namespace shell {

TCatalogueSession::TCatalogueSession(std::filesystem::path connectFile)
    : FConnectFile(std::move(connectFile)) {}

void TCatalogueSession::LoadCatalogue() {
  if (FProbed) return;
  FProbed = true;
  const platform::TIniFile ini(FConnectFile);
  const std::string scheme = foundation::TSoapSettings::Read(FConnectFile).UrlScheme;
  const std::string dbPath = ini.ReadString("IDS", "DBINTERFACE", "");
  const std::string addressPath = ini.ReadString("IDS", "ADRESSMANAGER", "");
  std::vector<std::string> probe, service, address;
  for (const std::string& host : TWizardSettings::ReadServers(FConnectFile)) {
    // The three lists run in parallel: entry i of each belongs to the same server.
    probe.push_back(scheme + host);
    service.push_back(scheme + host + dbPath);
    address.push_back(scheme + host + addressPath);
  }
  FBrowser.ProbeServers(probe, service, address);
}

void TCatalogueSession::LoadCatalog(bool sortByName) {
  if (FLoaded) return;
  // Set before the work, so the first call's sortByName holds for the whole run.
  FLoaded = true;
  // The professional distributor's catalogue is the one of the run's professional login.
  FBrowser.SetProfCode(TProfLogin::GetProfCode());
  FBrowser.LoadCatalog(FSettings.DistributorId, FSettings.BatchInput, sortByName, FServedFromCache,
                       FSettings.BatchMode);
}

}  // namespace shell
