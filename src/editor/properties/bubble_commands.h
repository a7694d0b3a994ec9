#pragma once

#include <string>

#include "engine/fonts/font_style.h"
#include "platform/color.h"

namespace album {
class TBubbleShape;
}

namespace editor {

class TPropertyFrameModel;

// The bubble panel's commands, on the inner text and the outline of the edited speech bubble;
// nothing happens when the frame edits another kind.
class TBubbleCommands {
 public:
  explicit TBubbleCommands(TPropertyFrameModel& frame) : FFrame(frame) {}

  // Each change of the text box sets the whole text; a failure is mailed and empties the frame.
  void SetText(const std::string& text);
  void SetFontName(const std::string& name);
  // The size set (0 or less becomes 1).
  float SetFontSize(float points);
  void SetStyleBit(engine::TFontStyles bit, bool down);
  void SetShadow(bool down);
  // After the colour dialog's OK: "Color del fondo", "Color del marco", "Color del texto".
  void SetBackColor(platform::TColor color);
  void SetOutlineColor(platform::TColor color);
  void SetFontColor(platform::TColor color);

 private:
  album::TBubbleShape* Edited() const;

  TPropertyFrameModel& FFrame;
};

}  // namespace editor
