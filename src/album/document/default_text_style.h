#pragma once

#include <cstdint>
#include <string>

namespace album {

// The text style the shape editor last chose, used for new text boxes; an empty font name means
// no style was chosen.
struct TDefaultTextStyle {
  std::string FontName;
  float FontSize = 0;
  // Bit 0 bold, 1 italic, 2 underline, 3 shadow.
  uint32_t Style = 0;
  uint32_t Color = 0;
  // 1 left, 2 centre, 3 right; other values leave the shape's alignment.
  int32_t Alignment = 0;
  // 1 on, anything else off.
  int32_t WordWrap = 0;
};

}  // namespace album
