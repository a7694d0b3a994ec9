/*
 * Converts a resolution between dots per inch and dots per centimetre, and checks units read from
 * text. SetUnits changes the stored value, while the getters convert a copy.
 */
#include "foundation/images/resolution.h"

#include <stdexcept>
#include <string>

#include "foundation/images/unit_conversion.h"
#include "platform/number_text.h"

namespace foundation {
namespace {

constexpr float kCmPerInch = static_cast<float>(TUnitConversion::kCmPerInch);

}  // namespace

void TResolution::SetUnits(uint8_t units) {
  if (units == FUnits) return;
  // The stored unit alone decides the direction: 300 per inch divided by 2.54 is about 118.11 per
  // centimetre.
  if (FUnits == ruPerInch)
    FValue /= kCmPerInch;
  else if (FUnits == ruPerCm)
    FValue *= kCmPerInch;
  else
    throw std::logic_error("TResolution.SetUnits: the stored unit is not a resolution unit");
  FUnits = units;
}

float TResolution::GetDotsPerInch() const {
  if (FUnits == ruPerInch) return FValue;
  return FUnits == ruPerCm ? FValue * kCmPerInch : 0;
}

float TResolution::GetDotsPerCm() const {
  if (FUnits == ruPerInch) return FValue / kCmPerInch;
  return FUnits == ruPerCm ? FValue : 0;
}

uint8_t TResolution::UnitsForConversion(uint8_t fromUnit) const {
  return FUnits == ruPerInch || FUnits == ruPerCm ? FUnits : fromUnit;
}

uint8_t TResolution::StrToUnits(std::string_view text) {
  const int32_t value = platform::ParseInt(text);
  // Checked before the value is narrowed to a byte, where 256 would turn into 0, per inch.
  if (value != ruPerInch && value != ruPerCm)
    throw platform::EConvertError("'" + std::string(text) + "' is not a resolution unit");
  return static_cast<uint8_t>(value);
}

}  // namespace foundation
