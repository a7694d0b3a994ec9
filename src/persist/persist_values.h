#pragma once

#include <cstdint>
#include <string>

#include "engine/effects/effect_class_registry.h"

namespace persist {

// The document's default font as it crosses the interfaces.
struct TDefaultFont {
  std::string Name;  // at most 255 characters
  float Size = 0;
  int32_t Style = 0;
  int32_t Color = 0;
  int32_t Alignment = 0;
  int32_t AutoWordWrap = 0;
};

// The page bar code box, in document units.
struct TPageBarcode {
  bool Visible = false;
  float Left = 0;
  float Top = 0;
  float Width = 0;
  float Height = 0;
};

// Colours of text shapes and effect parameter values travel as their text ("clBlack", "16711680",
// "0.5").
using TVariantText = std::string;

// An album effect or pre-effect class as the pump resolved it from its stored name.
// An effect or pre-effect class as the album effect registry holds it: its name and its maker.
using TEffectClass = engine::TEffectClassHolder;

}  // namespace persist
