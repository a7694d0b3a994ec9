/*
 * Turns prices into display text in two steps, integer cents first and then characters, so no
 * floating-point rounding enters.
 */
#include "editor/options/price_text.h"

#include <cstdlib>

namespace editor {

int64_t TPriceText::CentsWithVat(int64_t price, int64_t extraPrice, int32_t vatPercent) {
  // Ten-thousandths x percent: millionths of the currency, 10000 to the cent.
  const int64_t millionths = (price + extraPrice) * (100 + vatPercent);
  // The division truncates toward zero, so half a cent is added away from it: 1005000 becomes 101
  // cents, -1005000 becomes -101.
  const int64_t half = millionths < 0 ? -5000 : 5000;
  return (millionths + half) / 10000;
}

std::string TPriceText::Format(int64_t cents, TPriceFormat format) {
  const int64_t magnitude = std::llabs(cents);
  const int64_t units = magnitude / 100;
  const int64_t fraction = magnitude % 100;
  std::string text = cents < 0 ? "-" : "";
  if (units != 0 || format == TPriceFormat::LeadingZero) text += std::to_string(units);
  text += ',';
  // Writing two separate digits keeps the zero of 5 cents: ",05 €".
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  return text + " €";
}

}  // namespace editor
