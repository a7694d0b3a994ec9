#pragma once

#include <optional>
#include <string>

namespace foundation {

struct TCustomerCredentials {
  std::string Mail;
  std::string Password;
};

// The customer who logged in on the splash during this run, kept in memory only so that the
// send window can log the same customer in without asking again, also when the login was not
// remembered in "user.data". Never written anywhere; Clear() at the end of the run.
class TCustomerSession {
 public:
  static void Set(TCustomerCredentials credentials);
  static std::optional<TCustomerCredentials> Get();
  static void Clear();
};

}  // namespace foundation
