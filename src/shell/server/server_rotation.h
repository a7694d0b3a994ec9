#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace shell {

// The catalogue's service and address-manager URLs, handed out in rotation: each call takes
// the entry after the last one, the first call the one after a random start.
class TServerRotation {
 public:
  // The two lists have the same length; start is taken modulo it.
  void Set(std::vector<std::string> serviceUrls, std::vector<std::string> addressUrls,
           size_t start);
  // A random start in 0 .. count - 1.
  static size_t RandomStart(size_t count);

  // Raises std::runtime_error while no list is set (the probe has not run).
  std::string NextServerUrl(bool addressList);
  size_t Count() const { return FServiceUrls.size(); }

 private:
  std::vector<std::string> FServiceUrls;
  std::vector<std::string> FAddressUrls;
  size_t FIndex = 0;
};

}  // namespace shell
