#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shell {

// The manual the lab's service offers.
struct TManualOffer {
  std::string Url;
  std::string Version;
  int64_t SizeBytes = 0;
};

// Asks the catalogue service which manual is current ("getVersionManual"), without the
// response cache.
class TManualCheck {
 public:
  // scheme: the installation's, "https://" or "http://".
  TManualCheck(std::string scheme, std::vector<std::string> servers, std::string servicePath,
               std::string distributorId);

  // The offer when its version text differs from the local one in any way (an older one too);
  // empty when it is the same or the service cannot be asked. An address without a scheme gets
  // the installation's.
  std::optional<TManualOffer> Ask(const std::string& localVersion) const;

  // scheme + first server + the service path; empty without a server.
  std::string ServiceUrl() const;

  static constexpr int kTimeoutMs = 5000;

 private:
  std::string FScheme;
  std::vector<std::string> FServers;
  std::string FServicePath;
  std::string FDistributorId;
};

}  // namespace shell
