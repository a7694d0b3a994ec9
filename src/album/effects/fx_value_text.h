#pragma once

#include <cstdint>
#include <string>

#include "engine/effects/dtp_gradient_effect.h"

namespace album {

// Parameter values as text, by the class library's rules for published properties: integers and
// colours (TColor, TColor32) in signed decimal, Booleans "True"/"False", Single in its general
// float form, enumerations by their names. Reading accepts "." or "," as the decimal separator,
// names without regard to case, and numbers for Booleans (0 off) and enumerations (the
// ordinal); bad text raises platform::EConvertError.
std::string FXValueText(int32_t value);
std::string FXValueText(uint32_t color);
std::string FXValueText(bool value);
std::string FXValueText(float value);
std::string FXValueText(const std::string& value);
std::string FXValueText(engine::TdtpPaletteMethodType value);

template <typename T>
T ParseFXValue(const std::string& text);
template <>
int32_t ParseFXValue<int32_t>(const std::string& text);
template <>
uint32_t ParseFXValue<uint32_t>(const std::string& text);
template <>
bool ParseFXValue<bool>(const std::string& text);
template <>
float ParseFXValue<float>(const std::string& text);
template <>
std::string ParseFXValue<std::string>(const std::string& text);
template <>
engine::TdtpPaletteMethodType ParseFXValue<engine::TdtpPaletteMethodType>(const std::string& text);

}  // namespace album
