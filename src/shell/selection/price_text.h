#pragma once

#include <cstdint>
#include <string>

namespace shell {

// The price a product page shows: a variant's price and an extra cover's, both in
// ten-thousandths of the currency, with the variant's VAT. Worked in integers, so 10 + 5 at 21 %
// is exactly 18,15. Class methods only.
class TPriceText {
 public:
  // The total in cents, rounded half away from zero.
  static int64_t CentsWithVat(int64_t price, int64_t extraPrice, int32_t vatPercent);
  // At least two decimals, no leading zero below 1, "," as the separator, then " €":
  // 1815 -> "18,15 €", 50 -> ",50 €".
  static std::string Format(int64_t cents);
  static std::string Text(int64_t price, int64_t extraPrice, int32_t vatPercent) {
    return Format(CentsWithVat(price, extraPrice, vatPercent));
  }
};

}  // namespace shell
