#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// The version service's answer about a newer program version.
struct TNewVersion {
  bool Critical = false;
  std::string Url;
  int64_t SizeBytes = 0;
};

// Asks the catalogue service whether a newer version exists, without the response cache.
class TVersionCheck {
 public:
  static constexpr int kTimeoutMs = 5000;
  // Empty when there is none or the service cannot be asked (start-up goes on either way).
  static std::optional<TNewVersion> Ask(const std::string& serviceUrl,
                                        const std::string& distributorId,
                                        const std::string& versionText);
};

}  // namespace shell
