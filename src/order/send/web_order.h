#pragma once

#include <filesystem>
#include <string>

namespace order {

// The web-page channel's end: the compiled package goes to the desktop, and the distributor's
// upload page opens in the desktop browser for the customer to send it from there.
class TWebOrder {
 public:
  // desktop + "pedido" + the compiled-package extension.
  static std::filesystem::path DesktopCopy(const std::filesystem::path& desktop,
                                           const std::string& compiledExt);
  // Puts a whole copy of the package in place of an earlier one, which stays intact when the
  // copy fails; raises EOrderError "Error al copiar archivo" then. A missing folder is made.
  static void CopyToDesktop(const std::filesystem::path& package,
                            const std::filesystem::path& copy);
  // The upload page on the host of PAYSERVICES, under the installation's scheme ("https://" or
  // "http://"): the desktop browser opens only http and https addresses.
  static std::string UploadUrl(const std::string& scheme, const std::string& payServices,
                               const std::string& distributorId, int copies,
                               const std::string& language);
};

}  // namespace order
