/*
 * Checks how lengths convert between pixels, centimetres and inches, and how a resolution behaves
 * when its unit changes. A table drives Convert through unit pairs and resolution units, unknown
 * ones included; the other tests cover the errors on wrong units, conversion by a stored
 * resolution, and reading a unit from text. The tests share no state.
 */
#include "foundation/images/unit_conversion.h"

#include <gtest/gtest.h>

#include "foundation/images/resolution.h"
#include "platform/number_text.h"

namespace foundation {
namespace {

// Between inches and centimetres the resolution plays no part: those cases pass 0 and still expect
// a length.
struct ConversionCase {
  uint8_t from, to;
  long double value, resolution;
  uint8_t resolutionUnit;
  long double expected;
};

TEST(UnitConversion, ConversionTable) {
  const ConversionCase cases[] = {
      {luCentimetre, luPixel, 10, 300, TResolution::ruPerInch, 300 * 10 / 2.54L},
      {luPixel, luCentimetre, 1181, 300, TResolution::ruPerInch, 1181 / 300.L * 2.54L},
      {luInch, luPixel, 2, 300, TResolution::ruPerInch, 600},
      {luInch, luPixel, 2, 100, TResolution::ruPerCm, 508},
      {luCentimetre, luPixel, 2, 100, TResolution::ruPerCm, 200},
      {luPixel, luInch, 600, 300, TResolution::ruPerInch, 2},
      {luPixel, luInch, 508, 100, TResolution::ruPerCm, 2},
      {luPixel, luCentimetre, 200, 100, TResolution::ruPerCm, 2},
      // A resolution unit that is neither: to pixels unchanged, from pixels 0.
      {luPixel, luCentimetre, 200, 100, 2, 0},
      {luPixel, luInch, 200, 100, 2, 0},
      {luCentimetre, luPixel, 7, 100, 2, 7},
      {luPixel, luPixel, 9, 100, 0, 9},
      {luInch, luCentimetre, 1, 0, 0, 2.54L},
      {luCentimetre, luInch, 2.54L, 0, 0, 1},
      {luCentimetre, luCentimetre, 3, 0, 0, 3},
  };
  // The units are uint8_t, which a stream prints as characters, so int() keeps the failure text
  // readable.
  for (const ConversionCase& c : cases)
    EXPECT_NEAR(TUnitConversion::Convert(c.from, c.to, c.value, c.resolution, c.resolutionUnit),
                c.expected, 1e-9L)
        << int(c.from) << "->" << int(c.to) << " unit " << int(c.resolutionUnit);
  // Unit 0 counts as per inch: 10 / 2.54 * 300 = 1181.1023622. The expected values are rounded,
  // hence the wider tolerance.
  EXPECT_NEAR(TUnitConversion::Convert(luCentimetre, luPixel, 10, 300, 0), 1181.1023622L, 1e-6L);
  EXPECT_NEAR(TUnitConversion::Convert(luPixel, luCentimetre, 1181, 300, 0), 9.99913333L, 1e-6L);
}

TEST(UnitConversion, AssertionsOnWrongUnits) {
  // Neither side is pixels here; the next check is the reverse, pixels given to the conversion
  // between physical units.
  EXPECT_THROW(TUnitConversion::ConvertWithPixels(luInch, luCentimetre, 0, 300, 1),
               std::logic_error);
  EXPECT_THROW(TUnitConversion::ConvertPhysical(luPixel, luCentimetre, 1), std::logic_error);
  EXPECT_NEAR(TUnitConversion::ConvertPhysical(luInch, luCentimetre, 1), 2.54L, 1e-12L);
}

TEST(UnitConversion, ByResolutionUsesTheStoredUnit) {
  const TResolution perCm(TResolution::ruPerCm, 100);
  // 1 inch is 2.54 cm, which at 100 dots per cm makes 254 pixels.
  EXPECT_NEAR(TUnitConversion::ConvertByResolution(luInch, luPixel, perCm, 1), 254, 1e-9L);
  const TResolution odd(2, 100);
  // Unit 2 is not a resolution unit: the from unit (centimetres) stands in for it.
  EXPECT_NEAR(TUnitConversion::ConvertByResolution(luCentimetre, luPixel, odd, 3), 300, 1e-9L);
}

TEST(Resolution, SwitchingUnits) {
  TResolution r(TResolution::ruPerInch, 300);
  r.SetUnits(TResolution::ruPerCm);
  EXPECT_EQ(r.Units(), TResolution::ruPerCm);
  EXPECT_NEAR(r.Value(), 118.11f, 0.001f);
  EXPECT_FLOAT_EQ(r.GetDotsPerInch(), 300.f);
  EXPECT_NEAR(r.GetDotsPerCm(), 118.11f, 0.001f);
  // Setting the unit already in force must not rescale: a second division by 2.54 would give about
  // 46.5.
  r.SetUnits(TResolution::ruPerCm);
  EXPECT_NEAR(r.Value(), 118.11f, 0.001f);
  r.SetUnits(TResolution::ruPerInch);
  EXPECT_FLOAT_EQ(r.Value(), 300.f);

  // An unknown unit can be stored and gives 0 from both getters, but SetUnits cannot convert from
  // it and raises.
  TResolution odd(2, 50);
  EXPECT_EQ(odd.GetDotsPerInch(), 0);
  EXPECT_EQ(odd.GetDotsPerCm(), 0);
  EXPECT_EQ(odd.UnitsForConversion(luCentimetre), luCentimetre);
  EXPECT_THROW(odd.SetUnits(TResolution::ruPerInch), std::logic_error);

  TResolution copy(TResolution::ruPerInch, 1);
  copy.Assign(r);
  EXPECT_EQ(copy.Units(), r.Units());
  EXPECT_EQ(copy.Value(), r.Value());
}

TEST(Resolution, StrToUnits) {
  EXPECT_EQ(TResolution::StrToUnits("0"), TResolution::ruPerInch);
  EXPECT_EQ(TResolution::StrToUnits("1"), TResolution::ruPerCm);
  EXPECT_THROW(TResolution::StrToUnits("x"), platform::EConvertError);
  // "2" is a number but no resolution unit; it raises the same error type as text that is no
  // number.
  EXPECT_THROW(TResolution::StrToUnits("2"), platform::EConvertError);
}

}  // namespace
}  // namespace foundation
