/*
 * Collects the login, distributor and language of an installation and joins them into one web
 * address. ForInstallation does the reading from settings and stored login, while Address works on
 * the given parts alone, so the two can be used separately. Query values go through
 * EncodeQueryValue; scheme, host and path are used as they stand.
 */
#include "shell/selection/customer_area_link.h"

#include <cctype>

#include "foundation/settings/connect_settings.h"
#include "foundation/settings/data_module.h"
#include "foundation/settings/settings.h"
#include "foundation/settings/user_data.h"
#include "shell/login/customer_login.h"
#include "shell/login/prof_login.h"

namespace shell {

std::string TCustomerAreaLink::Address(const TParts& parts) {
  // Whatever follows the professional prefix is dropped: the prefix plus "7" with ProfCode "12"
  // becomes the prefix plus "_12".
  const std::string distributor =
      parts.DistributorId.starts_with(foundation::kProfessionalDistributor)
          ? std::string(foundation::kProfessionalDistributor) + "_" + parts.ProfCode
          : parts.DistributorId;
  std::string payServices = parts.PayServices;
  // Old installations name the customer area's server by its former address.
  if (const size_t legacy = payServices.find(foundation::kLegacyServerAddress);
      legacy != std::string::npos)
    payServices.replace(legacy, foundation::kLegacyServerAddress.size(), foundation::kDownloadHost);
  std::string address = parts.Scheme + payServices + "?";
  // The login part ends in "&", so the distributor parameter can follow it or the "?" directly.
  if (parts.LoggedIn)
    address +=
        "eml=" + EncodeQueryValue(parts.Mail) + "&pwd=" + EncodeQueryValue(parts.Password) + "&";
  return address + "id_distribuidor=" + EncodeQueryValue(distributor) +
         "&idm=" + EncodeQueryValue(parts.Language);
}

TCustomerAreaLink::TParts TCustomerAreaLink::ForInstallation(bool loggedIn) {
  const foundation::TConnectSettings settings =
      foundation::TConnectSettings::Read(foundation::TConnectSettings::DefaultFile());
  TParts parts;
  parts.Scheme = settings.UrlScheme;
  parts.PayServices = settings.PayServices;
  parts.LoggedIn = loggedIn;
  const TRememberedLogin login = TCustomerLogin(foundation::TConnectSettings::DefaultFile(),
                                                foundation::TUserData::ForInstallation())
                                     .LoadLogin();
  // Without a remembered login, mail and password stay empty whatever loggedIn says.
  if (login.Remember) {
    parts.Mail = login.Mail;
    parts.Password = login.Password;
  }
  parts.DistributorId = settings.DistributorId;
  parts.ProfCode = TProfLogin::GetProfCode();
  foundation::TDataModule1::GetInstance().GetLangCode(parts.Language);
  return parts;
}

std::string TCustomerAreaLink::EncodeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : value) {
    // A plain char may be negative, which isalnum does not accept and which would give a wrong
    // index into kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      // The high half of the byte comes first: "&" is 0x26 and gives "%26".
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

}  // namespace shell
