#pragma once

#include <cstdint>
#include <string>

namespace shell {

// An extra cover finish the professional distributor offers for a product.
struct TTapaEx {
  int32_t Id = 0;
  std::string Name, Description;
  int64_t Price = 0;  // ten-thousandths of the currency, before tax
  // The PNG bytes of its picture, fetched the first time it is chosen.
  std::string Picture;
};

}  // namespace shell
