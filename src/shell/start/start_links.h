#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The logged-in professional, when there is one: the start page's addresses carry the code
// and the token.
struct TProfessional {
  std::string Code;
  std::string Token;
};

// The addresses the start page opens.
class TStartLinks {
 public:
  // The distributor's page inside the start page: the start address followed directly by the
  // distributor id, "_" and the professional code when one is logged in, "&idm=" language and
  // "&cln=" customer id.
  static std::string StartPage(const std::string& startUrl, const std::string& distributorId,
                               const std::optional<TProfessional>& professional,
                               const std::string& langCode, const std::string& customerId);

  // A link category's address: for a professional the URL gets "?" (or "&" when it already has
  // a query) and "TOKEN=" token "&idm=" language.
  static std::string CategoryLink(const std::string& url,
                                  const std::optional<TProfessional>& professional,
                                  const std::string& langCode);
};

}  // namespace shell
