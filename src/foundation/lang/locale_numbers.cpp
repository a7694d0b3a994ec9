/*
 * Wraps the platform's number parsing for callers that want an exception, zero, a success flag or
 * a fallback on bad text; the Single versions also refuse numbers too large for a float.
 */
#include "foundation/lang/locale_numbers.h"

#include <cmath>
#include <limits>

#include "platform/number_text.h"

namespace foundation {

double LocaleStrToFloat(std::string_view text) { return platform::ParseFloat(text); }

double LocaleStrToFloatOrZero(std::string_view text) { return platform::ParseFloatDef(text, 0); }

bool TryLocaleStrToSingle(std::string_view text, float& value) {
  double parsed = 0;
  // A value past the range of Single does not convert.
  if (!platform::TryParseFloat(text, parsed) ||
      std::abs(parsed) > std::numeric_limits<float>::max())
    return false;
  // Reached only on success, so a failed call leaves the caller's value as it was.
  value = static_cast<float>(parsed);
  return true;
}

float LocaleStrToSingleDef(std::string_view text, float fallback) {
  float value = 0;
  return TryLocaleStrToSingle(text, value) ? value : fallback;
}

}  // namespace foundation
