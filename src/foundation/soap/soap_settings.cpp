/*
 * Fills a TSoapSettings from the [SOAP] section of an ini file and maps a service's interface name
 * to one of its three namespaces. Read starts from the struct's defaults, lays the file's keys
 * over them and checks the scheme before it returns. The certificate path has its own reader,
 * which opens the file itself and so also works without a full Read.
 */
#include "foundation/soap/soap_settings.h"

#include "platform/ini_file.h"

namespace foundation {

const std::string& TSoapSettings::NamespaceOf(const std::string& service) const {
  if (service == "dbinterfaceSoap" || service == "jobsManagerSoap") return MakerNamespace;
  if (service == "addressManagerSoap") return ProductNamespace;
  if (service == "foliantoServicesSoap") return ToolkitNamespace;
  throw ESoapSettingsError("Unknown web service \"" + service + "\".");
}

TSoapSettings TSoapSettings::Read(const std::filesystem::path& connectFile) {
  const platform::TIniFile ini(connectFile, platform::TIniFile::TUpdateMode::Buffered);
  TSoapSettings s;
  s.UrlScheme = ini.ReadString("SOAP", "SCHEME", s.UrlScheme);
  s.MakerNamespace = ini.ReadString("SOAP", "NS_MAKER", s.MakerNamespace);
  s.ProductNamespace = ini.ReadString("SOAP", "NS_PRODUCT", s.ProductNamespace);
  s.ToolkitNamespace = ini.ReadString("SOAP", "NS_TOOLKIT", s.ToolkitNamespace);
  s.TrustedCertificates = ReadTrustedCertificates(connectFile);
  if (s.UrlScheme != "http://" && s.UrlScheme != "https://")
    throw ESoapSettingsError("The URL scheme \"" + s.UrlScheme + "\" in " + connectFile.string() +
                             " is neither \"http://\" nor \"https://\".");
  return s;
}

std::filesystem::path TSoapSettings::ReadTrustedCertificates(
    const std::filesystem::path& connectFile) {
  const platform::TIniFile ini(connectFile, platform::TIniFile::TUpdateMode::Buffered);
  const std::string file = ini.ReadString("SOAP", "CAFILE", "");
  if (file.empty()) return {};
  // With /lab/connect.cfg, "certs/../ca.pem" gives /lab/ca.pem; an absolute CAFILE replaces the
  // folder, as operator/ does.
  return (connectFile.parent_path() / file).lexically_normal();
}

}  // namespace foundation
