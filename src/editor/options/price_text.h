#pragma once

#include <cstdint>
#include <string>

namespace editor {

// How a price shows below one unit: ",50 €" or "0,50 €".
enum class TPriceFormat { NoLeadingZero, LeadingZero };

// The price a product shows: a variant's price and an extra cover's, both in ten-thousandths of
// the currency, with the variant's VAT. Worked in integers, so 10 + 5 at 21 % is exactly 18,15.
// Class methods only.
class TPriceText {
 public:
  // The total in cents, rounded half away from zero.
  static int64_t CentsWithVat(int64_t price, int64_t extraPrice, int32_t vatPercent);
  // At least two decimals, "," as the separator, then " €": 1815 -> "18,15 €"; 50 -> ",50 €",
  // or "0,50 €" with a leading zero.
  static std::string Format(int64_t cents, TPriceFormat format = TPriceFormat::NoLeadingZero);
  static std::string Text(int64_t price, int64_t extraPrice, int32_t vatPercent,
                          TPriceFormat format = TPriceFormat::NoLeadingZero) {
    return Format(CentsWithVat(price, extraPrice, vatPercent), format);
  }
};

}  // namespace editor
