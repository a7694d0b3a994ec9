#pragma once

#include <string_view>

namespace foundation {

// Numbers typed by the user or stored under any locale: "." and "," both count as the decimal
// separator, so "3,5" and "3.5" are the same number and text holding both does not convert.

// Raises platform::EConvertError for bad text.
double LocaleStrToFloat(std::string_view text);
double LocaleStrToFloatOrZero(std::string_view text);
bool TryLocaleStrToSingle(std::string_view text, float& value);
float LocaleStrToSingleDef(std::string_view text, float fallback);

}  // namespace foundation
