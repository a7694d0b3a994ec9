#include "foundation/lang/decimal_text.h"

#include <algorithm>
#include <cstdio>

namespace foundation {

std::string DecimalText(double value, int decimals) {
  char text[64];
  // "%f" under the "C" locale of the model code always writes a point; it becomes the comma.
  const int length = std::snprintf(text, sizeof text, "%.*f", std::clamp(decimals, 0, 15), value);
  std::string result(text, std::clamp(length, 0, int(sizeof text) - 1));
  std::replace(result.begin(), result.end(), '.', ',');
  return result;
}

}  // namespace foundation
