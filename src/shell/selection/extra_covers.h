#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "shell/selection/tapa_ex.h"

namespace shell {

// The extra cover finishes of a product from the catalogue service, and their pictures from the
// lab's web server. Class methods only.
class TExtraCovers {
 public:
  static constexpr int kTimeoutMs = 8000;
  static constexpr int kAttempts = 2;

  // GetListaTapas for the product on the service address; raises the last failure after
  // kAttempts.
  static std::vector<TTapaEx> Fetch(const std::string& serviceUrl, const std::string& productId);
  // The PNG bytes of base URL + "/GetImageTapa.ashx?id=" + id; raises when they cannot be had.
  static std::string FetchPicture(const std::string& baseUrl, int32_t id);
};

}  // namespace shell
