#pragma once

#include <cstdint>
#include <string>

namespace engine {

// One undo or redo step, addressed to a shape by its shape number. Kinds: 0 property, 1 child
// insert, 2 child delete, 3 effect insert, 4 effect delete, 5 effect property.
struct TdtpCommand {
  uint8_t Kind = 0;
  int32_t ShapeNumber = 0;
  uint8_t GroupContinues = 0;
  std::string PropertyName;
  std::string Value;
  std::string Caption;
};

}  // namespace engine
