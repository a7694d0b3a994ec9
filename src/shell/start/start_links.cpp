/*
 * Builds the start page's addresses by joining their parts unchanged, with the professional's
 * parts added when one is logged in.
 */
#include "shell/start/start_links.h"

namespace shell {

std::string TStartLinks::StartPage(const std::string& startUrl, const std::string& distributorId,
                                   const std::optional<TProfessional>& professional,
                                   const std::string& langCode, const std::string& customerId) {
  std::string address = startUrl + distributorId;
  // Distributor "12" with code "A7" gives "12_A7". The language follows with "&", so startUrl has
  // to open the query itself.
  if (professional) address += "_" + professional->Code;
  return address + "&idm=" + langCode + "&cln=" + customerId;
}

std::string TStartLinks::CategoryLink(const std::string& url,
                                      const std::optional<TProfessional>& professional,
                                      const std::string& langCode) {
  // Without a professional the URL stays untouched, without even the language.
  if (!professional) return url;
  const char separator = url.find('?') == std::string::npos ? '?' : '&';
  return url + separator + "TOKEN=" + professional->Token + "&idm=" + langCode;
}

}  // namespace shell
