#include "album/effects/red_eye_effect.h"

#include <charconv>

#include "foundation/lang/locale_numbers.h"
#include "platform/number_text.h"

namespace album {

namespace {

// Always with a point, whatever the process locale; readers take either separator.
std::string FractionText(float value) {
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
  return std::string(text, result.ptr);
}

// The part of record before the next "#", removed with it; empty without a "#" (record kept).
std::string TakeField(std::string& record) {
  const size_t hash = record.find('#');
  if (hash == std::string::npos) return {};
  std::string field = record.substr(0, hash);
  record.erase(0, hash + 1);
  return field;
}

float ParseRedEyeReal(std::string& record) {
  return static_cast<float>(foundation::LocaleStrToFloatOrZero(TakeField(record)));
}

int32_t ParseRedEyeInteger(std::string& record) {
  return platform::ParseIntDef(TakeField(record), 0);
}

}  // namespace

std::string RedEyeListText(const TRedEyeList& list) {
  std::string text;
  for (const TRedEyeEffect& region : list)
    text += FractionText(region.Left()) + "#" + FractionText(region.Top()) + "#" +
            FractionText(region.Width()) + "#" + FractionText(region.Height()) + "#" +
            std::to_string(region.X()) + "#" + std::to_string(region.Y()) + "@";
  return text;
}

void ParseRedEyeList(std::string text, TRedEyeList& list) {
  for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@')) {
    std::string record = text.substr(0, at);
    text.erase(0, at + 1);
    const float left = ParseRedEyeReal(record);
    const float top = ParseRedEyeReal(record);
    const float width = ParseRedEyeReal(record);
    const float height = ParseRedEyeReal(record);
    const int32_t x = ParseRedEyeInteger(record);
    // The last field ends the record without a "#".
    const int32_t y = platform::ParseIntDef(record, 0);
    list.emplace_back(x, y, left, top, width, height);
  }
}

}  // namespace album
