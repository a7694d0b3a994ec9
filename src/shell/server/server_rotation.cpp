/*
 * Keeps two parallel URL lists and one index shared by both, so asking for an entry of either list
 * also advances the other. Set has to fill the lists before NextServerUrl can answer.
 */
#include "shell/server/server_rotation.h"

#include <random>
#include <stdexcept>

namespace shell {

void TServerRotation::Set(std::vector<std::string> serviceUrls,
                          std::vector<std::string> addressUrls, size_t start) {
  if (serviceUrls.size() != addressUrls.size())
    throw std::invalid_argument("The service and address lists differ in length");
  FServiceUrls = std::move(serviceUrls);
  FAddressUrls = std::move(addressUrls);
  // An empty list is handled apart because the modulo would divide by zero.
  FIndex = FServiceUrls.empty() ? 0 : start % FServiceUrls.size();
}

size_t TServerRotation::RandomStart(size_t count) {
  if (count == 0) return 0;
  std::random_device seed;
  return std::uniform_int_distribution<size_t>(0, count - 1)(seed);
}

std::string TServerRotation::NextServerUrl(bool addressList) {
  if (FServiceUrls.empty()) throw std::runtime_error("No server has been probed yet");
  // The index moves before it is read: with three entries and a start of 2, the first call returns
  // entry 0.
  FIndex = (FIndex + 1) % FServiceUrls.size();
  return addressList ? FAddressUrls[FIndex] : FServiceUrls[FIndex];
}

}  // namespace shell
