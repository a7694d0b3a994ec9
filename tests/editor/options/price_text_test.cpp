/*
 * Checks how a price with an extra and VAT becomes text in euros, with and without a zero before
 * the comma.
 */
#include "editor/options/price_text.h"

#include <gtest/gtest.h>

namespace editor {
namespace {

// Amounts are in ten-thousandths and VAT in whole percent, charged on price and extra together:
// (100000 + 50000) * 1.21 = 181500, shown as 18,15.
TEST(PriceText, ShowsThePriceWithVatInCents) {
  struct Case {
    const char* name;
    int64_t price, extra;
    int32_t vat;
    const char* text;
  };
  const Case cases[] = {
      {"10 and an extra cover of 5 at 21 %", 100000, 50000, 21, "18,15 €"},
      {"0.5 at 0 %: no leading zero", 5000, 0, 0, ",50 €"},
      {"nothing", 0, 0, 0, ",00 €"},
      {"24.90 at 21 % rounds up", 249000, 0, 21, "30,13 €"},
      {"a half cent rounds away from zero", 1250, 0, 0, ",13 €"},
      {"just below a half cent rounds down", 1249, 0, 0, ",12 €"},
      {"thousands without separators", 12345678, 0, 4, "1283,95 €"},
      {"0.1 steps add exactly", 1000, 2000, 0, ",30 €"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPriceText::Text(c.price, c.extra, c.vat), c.text) << c.name;
}

// The format matters below one unit, where the minus sign goes before the added zero; 30,13 reads
// the same in both formats.
TEST(PriceText, TheLeadingZeroFormatShowsAZeroBelowOneUnit) {
  struct Case {
    const char* name;
    int64_t price;
    int32_t vat;
    const char* text;
  };
  const Case cases[] = {
      {"0.5 at 0 %", 5000, 0, "0,50 €"},
      {"nothing", 0, 0, "0,00 €"},
      {"above one unit as without it", 249000, 21, "30,13 €"},
      {"a negative half", -5000, 0, "-0,50 €"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TPriceText::Text(c.price, 0, c.vat, TPriceFormat::LeadingZero), c.text) << c.name;
}

}  // namespace
}  // namespace editor
