/*
 * Turns parameter values into text and back, with one overload or specialisation per value type.
 * FXProperty's getter and setter call the pair for their type, so both sides have to agree on the
 * form: what FXValueText writes, ParseFXValue must read. Booleans and palette methods share
 * ParseEnumeration, and text that is neither a known name nor an accepted number raises
 * EConvertError.
 */
#include "album/effects/fx_value_text.h"

#include <array>

#include "foundation/lang/locale_numbers.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace album {

namespace {

// Indexed by ordinal, so the order must follow the enumeration's.
constexpr std::array<const char*, 4> kPaletteMethodNames = {"pmTwoColors", "pmPreset",
                                                            "pmColorStops", "pmCustom"};

// A name of names, or the ordinal as a number, the way the class library sets an enumeration.
int ParseEnumeration(const std::string& text, const char* const* names, int count,
                     const char* typeName) {
  // Names are tried before numbers; with the four palette names, "PMCUSTOM" and "3" both give 3,
  // while "4" and "-1" raise.
  for (int i = 0; i < count; ++i)
    if (platform::SameNameNoCase(text, names[i])) return i;
  int32_t ordinal = 0;
  if (platform::TryParseInt(text, ordinal) && ordinal >= 0 && ordinal < count) return ordinal;
  throw platform::EConvertError("'" + text + "' is not a valid " + typeName + " value");
}

}  // namespace

std::string FXValueText(int32_t value) { return std::to_string(value); }

// Signed, so 0xFFFFFFFF is written as "-1"; the parser casts -1 back to the same bits.
std::string FXValueText(uint32_t color) { return std::to_string(static_cast<int32_t>(color)); }

std::string FXValueText(bool value) { return value ? "True" : "False"; }

std::string FXValueText(float value) { return platform::FloatToText(value); }

std::string FXValueText(const std::string& value) { return value; }

std::string FXValueText(engine::TdtpPaletteMethodType value) {
  // A value beyond the table raises std::out_of_range.
  return kPaletteMethodNames.at(value);
}

template <>
int32_t ParseFXValue<int32_t>(const std::string& text) {
  return platform::ParseInt(text);
}

template <>
uint32_t ParseFXValue<uint32_t>(const std::string& text) {
  return static_cast<uint32_t>(platform::ParseInt(text));
}

template <>
bool ParseFXValue<bool>(const std::string& text) {
  // Flags elsewhere in an album travel as "-1" and "0"; any number other than 0 is on.
  int32_t number = 0;
  // Has to come before the name lookup, whose ordinal check would reject "-1".
  if (platform::TryParseInt(text, number)) return number != 0;
  static constexpr std::array<const char*, 2> names = {"False", "True"};
  return ParseEnumeration(text, names.data(), names.size(), "Boolean") != 0;
}

template <>
float ParseFXValue<float>(const std::string& text) {
  return static_cast<float>(foundation::LocaleStrToFloat(text));
}

template <>
std::string ParseFXValue<std::string>(const std::string& text) {
  return text;
}

template <>
engine::TdtpPaletteMethodType ParseFXValue<engine::TdtpPaletteMethodType>(const std::string& text) {
  return static_cast<engine::TdtpPaletteMethodType>(ParseEnumeration(
      text, kPaletteMethodNames.data(), kPaletteMethodNames.size(), "TdtpPaletteMethodType"));
}

}  // namespace album
