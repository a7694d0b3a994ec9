#pragma once

#include <cstdint>

namespace foundation {

class TResolution;

// Length units.
enum TLengthUnit : uint8_t { luInch = 0, luCentimetre = 1, luPixel = 2 };

// Converts lengths between inches, centimetres and pixels (class methods only).
class TUnitConversion {
 public:
  static constexpr long double kCmPerInch = 2.54L;

  // With pixels on either side, ConvertWithPixels; otherwise ConvertLength.
  static long double Convert(uint8_t fromUnit, uint8_t toUnit, long double value,
                             long double resolution, uint8_t resolutionUnit);
  // Equal units give the value; from inches multiplies by 2.54, from any other unit divides.
  static long double ConvertLength(uint8_t fromUnit, uint8_t toUnit, long double value);
  // One side must be pixels (std::logic_error otherwise). A resolution unit other than per inch
  // or per centimetre leaves values going to pixels unchanged and gives 0 coming from pixels
  // (as does a zero resolution).
  static long double ConvertWithPixels(uint8_t fromUnit, uint8_t toUnit, uint8_t resolutionUnit,
                                       long double resolution, long double value);
  // Neither side may be pixels (std::logic_error otherwise).
  static long double ConvertPhysical(uint8_t fromUnit, uint8_t toUnit, long double value);
  static long double ConvertByResolution(uint8_t fromUnit, uint8_t toUnit,
                                         const TResolution& resolution, long double value);
  static long double InchesToCentimetres(long double value) { return value * kCmPerInch; }
  static long double CentimetresToInches(long double value) { return value / kCmPerInch; }
};

}  // namespace foundation
