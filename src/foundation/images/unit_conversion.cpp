/*
 * Turns lengths in inches, centimetres or pixels into one another. Convert chooses the path:
 * pixels on either side lead to ConvertWithPixels, which needs a resolution, and other pairs to
 * ConvertLength, which needs none. ConvertByResolution takes the number and its unit from a
 * TResolution and hands them to Convert. Nothing is stored between calls.
 */
#include "foundation/images/unit_conversion.h"

#include <stdexcept>

#include "foundation/images/resolution.h"

namespace foundation {
namespace {

bool IsResolutionUnit(uint8_t unit) {
  return unit == TResolution::ruPerInch || unit == TResolution::ruPerCm;
}

// Pixels per unit of length for a resolution given per inch or per centimetre.
long double PixelsPer(uint8_t lengthUnit, uint8_t resolutionUnit, long double resolution) {
  // A resolution of 300 per inch is 300 / 2.54 = 118.11 per centimetre, and 100 per centimetre is
  // 254 per inch.
  if (resolutionUnit == TResolution::ruPerInch)
    return lengthUnit == luInch ? resolution : resolution / TUnitConversion::kCmPerInch;
  // Any unit but per inch is taken as per centimetre here, so callers test IsResolutionUnit first.
  return lengthUnit == luCentimetre ? resolution : resolution * TUnitConversion::kCmPerInch;
}

}  // namespace

long double TUnitConversion::Convert(uint8_t fromUnit, uint8_t toUnit, long double value,
                                     long double resolution, uint8_t resolutionUnit) {
  // ConvertWithPixels takes the resolution unit before the resolution, Convert after it; swapped
  // arguments would still compile.
  if (fromUnit == luPixel || toUnit == luPixel)
    return ConvertWithPixels(fromUnit, toUnit, resolutionUnit, resolution, value);
  return ConvertLength(fromUnit, toUnit, value);
}

long double TUnitConversion::ConvertLength(uint8_t fromUnit, uint8_t toUnit, long double value) {
  if (fromUnit == toUnit) return value;
  return fromUnit == luInch ? value * kCmPerInch : value / kCmPerInch;
}

long double TUnitConversion::ConvertWithPixels(uint8_t fromUnit, uint8_t toUnit,
                                               uint8_t resolutionUnit, long double resolution,
                                               long double value) {
  if (fromUnit != luPixel && toUnit != luPixel)
    throw std::logic_error("TUnitConversion.ConvertWithPixels: no pixel unit");
  if (fromUnit == toUnit) return value;
  if (toUnit == luPixel)
    return IsResolutionUnit(resolutionUnit)
               ? value * PixelsPer(fromUnit, resolutionUnit, resolution)
               : value;
  // Leaving early on a zero resolution avoids a division by zero below. At 300 per inch, 600
  // pixels give 600 / 300 = 2 inches.
  if (!IsResolutionUnit(resolutionUnit) || resolution == 0) return 0;
  return value / PixelsPer(toUnit, resolutionUnit, resolution);
}

long double TUnitConversion::ConvertPhysical(uint8_t fromUnit, uint8_t toUnit, long double value) {
  if (fromUnit == luPixel || toUnit == luPixel)
    throw std::logic_error("TUnitConversion.ConvertPhysical: pixel unit");
  return ConvertLength(fromUnit, toUnit, value);
}

long double TUnitConversion::ConvertByResolution(uint8_t fromUnit, uint8_t toUnit,
                                                 const TResolution& resolution, long double value) {
  return Convert(fromUnit, toUnit, value, resolution.Value(),
                 resolution.UnitsForConversion(fromUnit));
}

}  // namespace foundation
