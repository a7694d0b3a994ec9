#include "shell/selection/customer_area_link.h"

#include <cctype>
#include <cstdio>
#include <string_view>

#include "foundation/settings/settings.h"

namespace shell {

std::string TCustomerAreaLink::Address(const TParts& parts) {
  const std::string distributor =
      parts.DistributorId.starts_with("MAZEK") ? "MAZEK_" + parts.ProfCode : parts.DistributorId;
  std::string payServices = parts.PayServices;
  // Old installations name the customer area's server by its former address.
  if (const size_t legacy = payServices.find(foundation::kLegacyServerAddress);
      legacy != std::string::npos)
    payServices.replace(legacy, foundation::kLegacyServerAddress.size(), foundation::kDownloadHost);
  std::string address = "http://" + payServices + "?";
  if (parts.LoggedIn) address += "eml=" + parts.Mail + "&pwd=" + parts.Password + "&";
  address += "id_distribuidor=" + distributor + "&idm=" + parts.Language;
  return Encode(address);
}

std::string TCustomerAreaLink::Encode(const std::string& address) {
  constexpr std::string_view kKept = "-._~:/?&=#%";
  std::string encoded;
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || kKept.find(c) != std::string_view::npos) {
      encoded += c;
    } else if (c == '+') {
      encoded += "%2b";
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      encoded += escape;
    }
  }
  return encoded;
}

}  // namespace shell
