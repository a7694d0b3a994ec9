#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace shell {

// What the wizard controller reads of "connect.cfg" at its start.
struct TWizardSettings {
  std::vector<std::string> Servers;   // [IDS] IP and IP2, empty entries skipped
  std::string UrlScheme = "http://";  // [SOAP] SCHEME
  std::string DistributorId;          // [IDS] idDist
  std::string EditionCode;            // [IDS] idProd
  std::filesystem::path BatchInput;   // [LITE] DIRSCAN
  std::filesystem::path BatchOutput;  // [LITE] DIROUTPUT
  std::string BatchFormat = "PDF";    // [LITE] FORMAT
  bool BatchMode = false;             // [LITE] ON
  std::string CatalogueService;       // [IDS] DBINTERFACE
  std::string AddressService;         // [IDS] ADRESSMANAGER

  // scheme + first server + path; empty without a server.
  std::string ServiceUrl(const std::string& path) const;

  static TWizardSettings Read(const std::filesystem::path& connectFile,
                              const std::filesystem::path& executableDir);
  // A batch folder beginning with "." has its first two characters replaced by the
  // executable's folder; stored backslashes become folder separators.
  static std::filesystem::path BatchFolder(const std::string& value,
                                           const std::filesystem::path& executableDir);
  // The server entries of the file without the empty ones.
  static std::vector<std::string> ReadServers(const std::filesystem::path& connectFile);
};

}  // namespace shell
