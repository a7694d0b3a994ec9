#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace foundation {

// A web-service setting that cannot be used.
class ESoapSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The web-service settings of connect.cfg, [SOAP]: the URL scheme put before every host of the
// lab ("http://", as the lab's servers need, or "https://"): the services, their pages and the
// customer's links alike; the target namespaces, which must equal the server's; and the
// certificates the installation trusts for its lab beside the system's.
struct TSoapSettings {
  std::string UrlScheme = "http://";                                      // SCHEME
  std::string MakerNamespace = "http://velqor.example/webservices/";      // NS_MAKER
  std::string ProductNamespace = "http://folianto.example/webservices/";  // NS_PRODUCT
  std::string ToolkitNamespace = "http://tempuri.org/";                   // NS_TOOLKIT
  // CAFILE: a PEM file, relative to connect.cfg's folder; empty: the system's authorities only.
  std::filesystem::path TrustedCertificates;

  // The namespace of a service interface ("dbinterfaceSoap", "jobsManagerSoap",
  // "addressManagerSoap", "foliantoServicesSoap"); raises for another name.
  const std::string& NamespaceOf(const std::string& service) const;

  // Missing keys keep the defaults; a scheme other than "http://" or "https://" raises.
  static TSoapSettings Read(const std::filesystem::path& connectFile);
  // CAFILE alone, as every transfer of the program reads it; empty when unset.
  static std::filesystem::path ReadTrustedCertificates(const std::filesystem::path& connectFile);
};

}  // namespace foundation
