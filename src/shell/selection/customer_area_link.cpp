#include "shell/selection/customer_area_link.h"

#include <cctype>
#include <cstdio>
#include <string_view>

namespace shell {

std::string TCustomerAreaLink::Address(const TParts& parts) {
  const std::string distributor =
      parts.DistributorId.starts_with("MAZEK") ? "MAZEK_" + parts.ProfCode : parts.DistributorId;
  std::string address = "http://" + parts.PayServices + "?";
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
