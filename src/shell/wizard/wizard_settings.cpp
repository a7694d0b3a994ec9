/*
 * Turns the connection file into the value object the wizard starts from. Read gathers the fields,
 * taking the server list from ReadServers and the address scheme from the SOAP settings, which
 * both go back to the same path, and passes the two batch folders through BatchFolder. ServiceUrl
 * later joins the stored scheme and the first server into an address.
 */
#include "shell/wizard/wizard_settings.h"

#include <algorithm>

#include "foundation/settings/settings.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ini_file.h"

namespace shell {

std::string TWizardSettings::ServiceUrl(const std::string& path) const {
  return Servers.empty() ? std::string() : UrlScheme + Servers.front() + path;
}

std::vector<std::string> TWizardSettings::ReadServers(const std::filesystem::path& connectFile) {
  std::vector<std::string> servers;
  foundation::ReadServerList(platform::TIniFile(connectFile), servers);
  // With blank entries gone, the first entry that ServiceUrl takes is a real one whenever the list
  // is not empty.
  std::erase_if(servers, [](const std::string& server) { return server.empty(); });
  return servers;
}

std::filesystem::path TWizardSettings::BatchFolder(const std::string& value,
                                                   const std::filesystem::path& executableDir) {
  std::string folder = value;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  if (folder.empty() || folder.front() != '.') return folder;
  std::string rest = folder.size() > 2 ? folder.substr(2) : std::string();
  // A slash left in front would make the rest an absolute path, and operator/ would then drop
  // executableDir. ".\scan\in" becomes "./scan/in", then "scan/in" below the executable's folder;
  // "." alone gives that folder itself.
  rest.erase(0, rest.find_first_not_of('/'));
  return executableDir / rest;
}

TWizardSettings TWizardSettings::Read(const std::filesystem::path& connectFile,
                                      const std::filesystem::path& executableDir) {
  const platform::TIniFile ini(connectFile);
  TWizardSettings settings;
  settings.Servers = ReadServers(connectFile);
  settings.UrlScheme = foundation::TSoapSettings::Read(connectFile).UrlScheme;
  settings.DistributorId = ini.ReadString("IDS", "idDist", "");
  settings.EditionCode = ini.ReadString("IDS", "idProd", "");
  settings.BatchInput = BatchFolder(ini.ReadString("LITE", "DIRSCAN", ""), executableDir);
  settings.BatchOutput = BatchFolder(ini.ReadString("LITE", "DIROUTPUT", ""), executableDir);
  settings.BatchFormat = ini.ReadString("LITE", "FORMAT", "PDF");
  settings.BatchMode = ini.ReadBool("LITE", "ON", false);
  settings.CatalogueService = ini.ReadString("IDS", "DBINTERFACE", "");
  settings.AddressService = ini.ReadString("IDS", "ADRESSMANAGER", "");
  return settings;
}

}  // namespace shell
