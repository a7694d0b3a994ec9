#pragma once

#include <cstdint>
#include <string_view>

namespace foundation {

// A resolution with its unit.
class TResolution {
 public:
  enum : uint8_t { ruPerInch = 0, ruPerCm = 1 };

  TResolution(uint8_t units, float value) : FValue(value), FUnits(units) {}

  void Assign(const TResolution& source) { *this = source; }

  float Value() const { return FValue; }
  uint8_t Units() const { return FUnits; }
  void SetValue(float value) { FValue = value; }
  // Converts the value to the new unit. Converting from a unit that is not a resolution unit
  // raises std::logic_error.
  void SetUnits(uint8_t units);

  // 0 for a unit that is not a resolution unit.
  float GetDotsPerInch() const;
  float GetDotsPerCm() const;

  // The stored unit when it is a resolution unit, else fromUnit.
  uint8_t UnitsForConversion(uint8_t fromUnit) const;

  // The unit stored as text ("0" per inch, "1" per centimetre). Raises platform::EConvertError
  // for text that is not an integer and for any other integer.
  static uint8_t StrToUnits(std::string_view text);

 private:
  float FValue;
  uint8_t FUnits;
};

}  // namespace foundation
