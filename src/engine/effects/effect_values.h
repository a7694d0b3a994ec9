#pragma once

#include <pugixml.hpp>

#include <string_view>

#include "engine/storage/xml_values.h"
#include "platform/color32.h"
#include "platform/number_text.h"

namespace engine {

// A colour element of the shadow and frame effects: "$" and hexadecimal digits, read strictly so
// that bad text raises platform::EConvertError; a missing element reads 0.
inline platform::TColor ReadStrictColor(pugi::xml_node node, std::string_view name) {
  const std::string text = ReadString(node, name, "");
  return text.empty() ? 0 : static_cast<platform::TColor>(platform::ParseInt(text));
}

}  // namespace engine
