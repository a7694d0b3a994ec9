#pragma once

#include <string>

namespace shell {

// The address of the customer area ("Mis pedidos" / "Mi cuenta"). Class methods only.
class TCustomerAreaLink {
 public:
  struct TParts {
    std::string PayServices;     // host and path of the customer area, [IDS] PAYSERVICES
    std::string Mail, Password;  // remembered, empty when not
    bool LoggedIn = false;       // the customer logged in on the splash
    std::string DistributorId, ProfCode, Language;
  };

  // "http://" + PAYSERVICES (an old server address in it replaced by the download host) + "?" with the login when logged in, the distributor (the
  // professional's own code after "MAZEK_" for every "MAZEK" distributor) and the language;
  // URI-encoded, "+" as "%2b".
  static std::string Address(const TParts& parts);
  // Percent-encodes every byte but letters, digits, "-._~" and the address' own ":/?&=#%".
  static std::string Encode(const std::string& address);
};

}  // namespace shell
