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

  // The customer area ("Mi cuenta"). The remembered login goes in the query as the distributor's
  // page expects it, only when the customer logged in at start-up; each value is
  // percent-encoded so that "&", "+" or "=" in a password stay part of it. The address holds a
  // password: it is opened, never logged or shown.
  struct TCustomerArea {
    std::string Host;            // connect.cfg [IDS] PAYSERVICES
    std::string DistributorId;   // the start page's
    std::string ProfCode;        // the professional login's, for a "MAZEK" distributor
    std::string Mail, Password;  // remembered; used only when LoggedIn
    bool LoggedIn = false;
    std::string LangCode;
  };
  static std::string CustomerArea(const TCustomerArea& area);
  // connect.cfg [IDS] PAYSERVICES with the legacy server address replaced by the download host,
  // as in the server list.
  static std::string PayHost(const std::string& payServices);

  // RFC 3986 percent-encoding of everything but the unreserved characters.
  static std::string EncodeQueryValue(std::string_view value);

  static constexpr std::string_view kProfessionalDistributor = "MAZEK";
};

}  // namespace shell
