#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised for text that is not a number of the asked kind.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Float text for XML: a point, at most six significant digits, no trailing zeros, exponent form
// ("1.5E-5", "1E20") for magnitudes below 1E-4 or from 1E6 (after rounding) up. Never the locale.
std::string FloatToXmlText(double value);

// The general float text of the class library (15 significant digits), with a point.
std::string FloatToText(double value);

// Tolerant reading of a decimal number typed or stored by any locale: optional blanks around,
// an optional sign, digits with "." or "," as the decimal separator, an optional exponent
// ("E" or "e", optional sign, digits). No thousands separators, no "inf" or "nan".
bool TryParseFloat(std::string_view text, double& value);
// Raises EConvertError "'<text>' is not a valid floating point value".
double ParseFloat(std::string_view text);
double ParseFloatDef(std::string_view text, double fallback);

// Integer text as the class library reads it: optional leading blanks, an optional sign, then
// decimal digits, or hexadecimal after "$" or "0x"; the value must fit 32 bits.
bool TryParseInt(std::string_view text, int32_t& value);
// Raises EConvertError "'<text>' is not a valid integer value".
int32_t ParseInt(std::string_view text);
int32_t ParseIntDef(std::string_view text, int32_t fallback);

}  // namespace platform
