/*
 * Pins down the numeric, date, text and colour rules that stored values depend on. The tests are
 * tables of inputs with fixed results, and they share no state. Many rows sit on a boundary, such
 * as halves in rounding, days before the date epoch, the edges of 32-bit integers and the switch
 * to exponent notation. Input without a valid result must raise the matching exception, or return
 * false from the Try forms.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/color.h"
#include "platform/date_time.h"
#include "platform/delphi_math.h"
#include "platform/number_text.h"

namespace platform {
namespace {

TEST(DelphiMath, RoundsHalvesToEven) {
  // A half goes to the even neighbour, so 0.5 gives 0 and 2.5 gives 2, where std::round would give
  // 1 and 3. Near 1e15 a double still has steps of 0.125, so the last row is a true half as well.
  const std::pair<double, int64_t> cases[] = {{0.5, 0},
                                              {1.5, 2},
                                              {2.5, 2},
                                              {3.5, 4},
                                              {-0.5, 0},
                                              {-1.5, -2},
                                              {-2.5, -2},
                                              {2.4999, 2},
                                              {2.5001, 3},
                                              {-2.7, -3},
                                              {1e15 + 0.5, 1000000000000000}};
  for (const auto& [x, r] : cases) EXPECT_EQ(DelphiRound(x), r) << x;
}

TEST(DelphiMath, TruncCutsTowardZero) {
  EXPECT_EQ(DelphiTrunc(2.9), 2);
  EXPECT_EQ(DelphiTrunc(-2.9), -2);
  EXPECT_EQ(DelphiTrunc(-0.1), 0);
}

TEST(DelphiMath, RefusesValuesWithoutAnInteger) {
  // The largest int64_t is about 9.22e18, so 1e19 does not fit. Converting such a value, a NaN or
  // an infinity with a plain cast is undefined behaviour, hence the check has to come first.
  for (double x : {std::nan(""), std::numeric_limits<double>::infinity(), 1e19, -1e19}) {
    EXPECT_THROW(DelphiRound(x), EInvalidOp);
    EXPECT_THROW(DelphiTrunc(x), EInvalidOp);
  }
}

TEST(DateTime, EncodesDaysSince18991230) {
  struct Case {
    TDateTimeParts parts;
    TDateTime value;
  };
  // For a negative value the fraction still runs forward from midnight: -1.25 is one day back to
  // 29 December, then a quarter day on to 06:00. Likewise -2.75 is 28 December at 18:00.
  const Case cases[] = {
      {{1899, 12, 30, 0, 0, 0, 0}, 0.0},    {{1900, 1, 1, 0, 0, 0, 0}, 2.0},
      {{1899, 12, 29, 6, 0, 0, 0}, -1.25},  // the sign belongs to the day only
      {{1899, 12, 28, 18, 0, 0, 0}, -2.75}, {{2024, 2, 29, 12, 0, 0, 0}, 45351.5},
      {{1970, 1, 1, 0, 0, 0, 0}, 25569.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDateTime(c.parts), c.value);
    const TDateTimeParts d = DecodeDateTime(c.value);
    EXPECT_EQ(d.Year, c.parts.Year);
    EXPECT_EQ(d.Month, c.parts.Month);
    EXPECT_EQ(d.Day, c.parts.Day);
    EXPECT_EQ(d.Hour, c.parts.Hour);
  }
}

TEST(DateTime, DecodesMilliseconds) {
  // A time of day is a fraction that a double holds only approximately, so a decoder that merely
  // cut off the remainder could give 998.
  const TDateTime v = EncodeDateTime({2023, 7, 14, 23, 59, 58, 999});
  const TDateTimeParts d = DecodeDateTime(v);
  EXPECT_EQ(d.Second, 58);
  EXPECT_EQ(d.MilliSecond, 999);
}

TEST(DateTime, RefusesInvalidFields) {
  EXPECT_THROW(EncodeDateTime({2023, 2, 29, 0, 0, 0, 0}), EDateTimeError);
  EXPECT_THROW(EncodeDateTime({2023, 1, 1, 24, 0, 0, 0}), EDateTimeError);
  EXPECT_THROW(DecodeDateTime(std::nan("")), EDateTimeError);
}

TEST(DateTime, ConvertsTimePointsAndUnixTimes) {
  using namespace std::chrono;
  const system_clock::time_point unixEpoch{};
  EXPECT_DOUBLE_EQ(DateTimeFromTimePoint(unixEpoch), 25569.0);
  EXPECT_EQ(TimePointFromDateTime(25569.5), unixEpoch + hours(12));
  // The value means 29 December 1899 at 06:00, which is 18 hours before day 0, and day 0 is 25569
  // days before the Unix epoch.
  EXPECT_EQ(TimePointFromDateTime(-1.25), unixEpoch - days(25569) - hours(18));

  const std::time_t t = 1700000000;
  // Going to local time and back cancels the offset, so the test need not know the machine's time
  // zone.
  EXPECT_EQ(UnixFromDateTimeLocal(DateTimeFromUnixLocal(t)), t);
  // The clock is read twice, one call after the other, so two seconds are allowed, written as a
  // part of a day.
  EXPECT_NEAR(Now(), DateTimeFromUnixLocal(std::time(nullptr)), 2.0 / 86400);
}

TEST(NumberText, WritesXmlFloatsWithSixDigitsAndAPoint) {
  // Six significant digits are kept, not six decimals: 123456.7 becomes 123457. With seven digits
  // before the point, 1234567 moves to exponent form and loses its last digit, giving 1.23457E6.
  // On the small side 0.0001 is still written out and 0.000015 is not. Negative zero loses its
  // sign.
  const std::pair<double, const char*> cases[] = {{0.0, "0"},
                                                  {-0.0, "0"},
                                                  {1.0, "1"},
                                                  {2.5, "2.5"},
                                                  {-0.125, "-0.125"},
                                                  {3.14159265, "3.14159"},
                                                  {123456.7, "123457"},
                                                  {999999.4, "999999"},
                                                  {1234567.0, "1.23457E6"},
                                                  {1e20, "1E20"},
                                                  {0.0001, "0.0001"},
                                                  {0.000015, "1.5E-5"},
                                                  {100.10000001, "100.1"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(FloatToXmlText(v), text) << v;
  EXPECT_EQ(FloatToText(0.1), "0.1");
  EXPECT_EQ(FloatToText(1.0 / 3), "0.333333333333333");
}

TEST(NumberText, ReadsFloatsWithPointOrComma) {
  const std::pair<const char*, double> good[] = {
      {"2.5", 2.5}, {"2,5", 2.5}, {" -1,25 ", -1.25}, {"+3", 3}, {".5", 0.5},
      {"5.", 5},    {"1E6", 1e6}, {"1.5e-5", 1.5e-5}, {"7", 7}};
  for (const auto& [text, v] : good) EXPECT_DOUBLE_EQ(ParseFloat(text), v) << text;
  // A comma is a decimal mark and not a thousands separator, so "1,000.5" has two marks and fails.
  // "1e999" is well formed but too large for a double.
  for (const char* bad :
       {"", " ", "abc", "1.2.3", "1,000.5", "1e", "nan", "inf", "1e999", "--1", "1 2"}) {
    double v;
    EXPECT_FALSE(TryParseFloat(bad, v)) << bad;
  }
  EXPECT_THROW(ParseFloat("x"), EConvertError);
  EXPECT_DOUBLE_EQ(ParseFloatDef("x", 4.5), 4.5);
}

TEST(NumberText, ReadsIntegersAsTheClassLibrary) {
  // Hexadecimal text fills the 32 bits as a pattern, so $FFFFFFFF is -1, while decimal text must
  // fit the signed range and 2147483648 fails. $100000000 needs 33 bits. Leading blanks are
  // skipped, but a trailing one is an error.
  const std::pair<const char*, int32_t> good[] = {{"12", 12},
                                                  {"  -7", -7},
                                                  {"$FF", 255},
                                                  {"0x1A", 26},
                                                  {"-$10", -16},
                                                  {"2147483647", INT32_MAX},
                                                  {"-2147483648", INT32_MIN},
                                                  {"$FFFFFFFF", -1}};
  for (const auto& [text, v] : good) EXPECT_EQ(ParseInt(text), v) << text;
  for (const char* bad : {"", "12 ", "1.5", "abc", "2147483648", "$", "0x", "$100000000"}) {
    int32_t v;
    EXPECT_FALSE(TryParseInt(bad, v)) << bad;
  }
  EXPECT_THROW(ParseInt("x"), EConvertError);
}

TEST(Color, ResolvesSystemColoursToFixedRgb) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000u);
  EXPECT_EQ(ColorToRGB(clInfoBk), 0xE1FFFFu);
  EXPECT_EQ(ColorToRGB(0x00123456), 0x00123456u);
}

TEST(Color, ConvertsToColor32) {
  EXPECT_EQ(ColorToColor32(clRed), 0xFFFF0000u);
  EXPECT_EQ(ColorToColor32(clBlue), 0xFF0000FFu);
  // A colour value holds blue, green and red from high to low byte, and Color32 holds alpha, red,
  // green and blue. So 0x00563412 has red 12, green 34 and blue 56, and becomes FF123456 once
  // opaque alpha is added.
  EXPECT_EQ(ColorToColor32(0x00563412), 0xFF123456u);
  EXPECT_EQ(ColorToColor32(clInfoBk), 0xFFFFFFE1u);
  EXPECT_EQ(ColorToColor32(clNone), clTransparent32);
}

TEST(Color, NamesAndParsesColours) {
  EXPECT_EQ(ColorToString(clBlack), "clBlack");
  EXPECT_EQ(ColorToString(clNone), "clNone");
  EXPECT_EQ(ColorToString(clBtnFace), "clBtnFace");
  EXPECT_EQ(ColorToString(0x00123456), "$00123456");
  EXPECT_EQ(StringToColor("clNone"), clNone);
  EXPECT_EQ(StringToColor("CLWINDOW"), clWindow);
  // Blue is the high byte of the three, so FF0000 is blue here, and plain 255 sets only the low
  // byte, red.
  EXPECT_EQ(StringToColor("$00FF0000"), clBlue);
  EXPECT_EQ(StringToColor("255"), clRed);
  EXPECT_THROW(StringToColor("clNothing"), EConvertError);
}

}  // namespace
}  // namespace platform
