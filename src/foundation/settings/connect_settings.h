#pragma once

#include <filesystem>
#include <string>

namespace foundation {

// "connect.cfg" beside the executable: the edition, the distributor, the servers and service
// paths, and the batch mode. Read afresh by every reader; written only by the installer (and
// idDiST by the login).
struct TConnectSettings {
  std::string ProductId;       // [IDS] idProd
  std::string DistributorId;   // [IDS] idDiST
  std::string Ip, Ip2;         // [IDS] IP, IP2
  std::string DbInterface;     // [IDS] DBINTERFACE
  std::string ClientServices;  // [IDS] CLIENTSERVICES
  std::string PayServices;     // [IDS] PAYSERVICES
  // [SOAP] SCHEME: "http://" or "https://", before every address of the lab, the customer area's
  // (which carry the customer's login) as the services'.
  std::string UrlScheme = "http://";
  std::string AddressManager;  // [IDS] ADRESSMANAGER
  std::string DownloadHost;    // [IDS] DOWNLOADHOST: the host of the links page (kDownloadHost)
  bool LiteOn = false;         // [LITE] ON
  std::string LiteDirScan;     // [LITE] DIRSCAN
  std::string LiteDirOutput;   // [LITE] DIROUTPUT
  std::string LiteFormat;      // [LITE] FORMAT, "PDF" when missing
  // [SPELLING] FOLDER: where the spelling dictionaries ("es_ES.aff" and ".dic", ...) lie.
  std::filesystem::path SpellingFolder;

  static std::filesystem::path DefaultFile();
  static TConnectSettings Read(const std::filesystem::path& file = DefaultFile());
};

}  // namespace foundation
