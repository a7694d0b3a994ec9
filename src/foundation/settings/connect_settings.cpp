/*
 * Copies connect.cfg into a plain struct in one pass. Read opens the INI file, fills one field
 * after another and returns the struct by value, so a caller holds a snapshot that later edits to
 * the file do not change.
 */
#include "foundation/settings/connect_settings.h"

#include "foundation/settings/app_folders.h"
#include "foundation/settings/settings.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ini_file.h"

namespace foundation {

std::filesystem::path TConnectSettings::DefaultFile() {
  return TAppFolders::ExecutableDir() / "connect.cfg";
}

TConnectSettings TConnectSettings::Read(const std::filesystem::path& file) {
  const platform::TIniFile ini(file, platform::TIniFile::TUpdateMode::Buffered);
  TConnectSettings s;
  s.ProductId = ini.ReadString("IDS", "idProd", "");
  s.DistributorId = ini.ReadString("IDS", "idDiST", "");
  s.Ip = ini.ReadString("IDS", "IP", "");
  s.Ip2 = ini.ReadString("IDS", "IP2", "");
  s.DbInterface = ini.ReadString("IDS", "DBINTERFACE", "");
  s.ClientServices = ini.ReadString("IDS", "CLIENTSERVICES", "");
  s.DownloadHost = ini.ReadString("IDS", "DOWNLOADHOST", std::string(kDownloadHost));
  s.PayServices = ini.ReadString("IDS", "PAYSERVICES", "");
  // The scheme is parsed by TSoapSettings; handing it the same file keeps it consistent with the
  // hosts above when a caller passes a path other than the default.
  s.UrlScheme = TSoapSettings::Read(file).UrlScheme;
  // The key has a single D, and the lookup must keep that spelling to find the entry.
  s.AddressManager = ini.ReadString("IDS", "ADRESSMANAGER", "");
  s.LiteOn = ini.ReadBool("LITE", "ON", false);
  s.LiteDirScan = ini.ReadString("LITE", "DIRSCAN", "");
  s.LiteDirOutput = ini.ReadString("LITE", "DIROUTPUT", "");
  s.LiteFormat = ini.ReadString("LITE", "FORMAT", "PDF");
  s.SpellingFolder = ini.ReadString("SPELLING", "FOLDER", "/usr/share/hunspell");
  return s;
}

}  // namespace foundation
