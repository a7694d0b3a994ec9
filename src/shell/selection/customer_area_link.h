#pragma once

#include <string>
#include <string_view>

namespace shell {

// The address of the customer area ("Mis pedidos" / "Mi cuenta"). Class methods only.
class TCustomerAreaLink {
 public:
  struct TParts {
    std::string PayServices;     // host and path of the customer area, [IDS] PAYSERVICES
    std::string Mail, Password;  // remembered, empty when not
    bool LoggedIn = false;       // the customer logged in on the splash
    std::string DistributorId, ProfCode, Language;
    std::string Scheme = "http://";  // the installation's, [SOAP] SCHEME
  };

  // scheme + PAYSERVICES (an old server address in it replaced by the download host) + "?"
  // with the login when logged in, the distributor (the professional's own code after "MAZEK_"
  // for every "MAZEK" distributor) and the language. The login goes in the query as the
  // distributor's page expects it; each value is percent-encoded so that "&", "+" or "=" in a
  // password stay part of it. The address holds a password: it is opened, never logged or shown.
  static std::string Address(const TParts& parts);
  // The parts of this installation: connect.cfg's scheme, PAYSERVICES and distributor id, the login
  // "user.data" remembers, the professional's code and the language in use.
  static TParts ForInstallation(bool loggedIn);
  // RFC 3986 percent-encoding of everything but the unreserved characters.
  static std::string EncodeQueryValue(std::string_view value);
};

}  // namespace shell
