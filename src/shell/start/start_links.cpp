#include "shell/start/start_links.h"

#include <cctype>

#include "foundation/settings/settings.h"

namespace shell {

std::string TStartLinks::StartPage(const std::string& startUrl, const std::string& distributorId,
                                   const std::optional<TProfessional>& professional,
                                   const std::string& langCode, const std::string& customerId) {
  std::string address = startUrl + distributorId;
  if (professional) address += "_" + professional->Code;
  return address + "&idm=" + langCode + "&cln=" + customerId;
}

std::string TStartLinks::CategoryLink(const std::string& url,
                                      const std::optional<TProfessional>& professional,
                                      const std::string& langCode) {
  if (!professional) return url;
  const char separator = url.find('?') == std::string::npos ? '?' : '&';
  return url + separator + "TOKEN=" + professional->Token + "&idm=" + langCode;
}

std::string TStartLinks::EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string TStartLinks::CustomerArea(const TCustomerArea& area) {
  std::string distributor = area.DistributorId;
  if (distributor.starts_with(kProfessionalDistributor))
    distributor = std::string(kProfessionalDistributor) + "_" + area.ProfCode;
  std::string address = "http://" + area.Host + "?";
  if (area.LoggedIn)
    address +=
        "eml=" + EncodeQueryValue(area.Mail) + "&pwd=" + EncodeQueryValue(area.Password) + "&";
  return address + "id_distribuidor=" + EncodeQueryValue(distributor) +
         "&idm=" + EncodeQueryValue(area.LangCode);
}

std::string TStartLinks::PayHost(const std::string& payServices) {
  std::string host = payServices;
  const size_t at = host.find(foundation::kLegacyServerAddress);
  if (at != std::string::npos)
    host.replace(at, foundation::kLegacyServerAddress.size(), foundation::kDownloadHost);
  return host;
}

}  // namespace shell
