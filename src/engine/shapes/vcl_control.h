#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/color32.h"

namespace engine {

// What a control shape keeps of its hosted control: the class ("TButton", "TEdit",
// "TGroupBox") and the plain properties that its stored form may carry.
struct TVclControl {
  std::string ClassName;
  std::string Name;
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  // The caption of a button or group box, the text of an edit box.
  std::string Text;
  bool Enabled = true;
  bool Visible = true;
  std::string FontName;
  // Pixels at 96 dpi, negative for the character height as the stored form keeps it; 0: default.
  int32_t FontHeight = 0;
  std::optional<platform::TColor> FontColor;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikeOut = false;
  std::optional<platform::TColor> Color;
};

// The three classes a control shape hosts.
inline bool IsHostedControlClass(const std::string& name) {
  return name == "TButton" || name == "TEdit" || name == "TGroupBox";
}

}  // namespace engine
