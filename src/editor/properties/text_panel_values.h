#pragma once

#include <cstdint>
#include <string>

#include "engine/fonts/font_style.h"
#include "platform/color.h"

namespace engine {
class TdtpTextBaseShape;
}

namespace album {
class TMemoShape;
class TTextShape;
class TBubbleShape;
}  // namespace album

namespace editor {

// What the font rows of the memo, text and bubble panels show.
struct TFontValues {
  std::string Name;
  int Size = 0;                   // points, rounded
  engine::TFontStyles Style = 0;  // bold, italic, underline
  bool Shadow = false;            // the shape's shadow switch
  platform::TColor Color = 0;
};

struct TMemoValues {
  TFontValues Font;
  // Name and size: off for a spine text unless the album lets its type be chosen.
  bool FontEnabled = true;
  bool WordWrap = false;
  uint8_t Alignment = 0;  // 0 left, 1 right, 2 centre
  uint8_t VertAlign = 0;  // 0 top, 1 centre, 2 bottom
  std::string Text;       // lines broken by LF
};

// Which parts of the text panel's "Aspecto" show for a text mode.
struct TTextModeView {
  bool CurvePanel = false;  // "Curvado"
  bool WavePanel = false;   // "Ondeado"
  bool SizeEdit = true;     // hidden for "Proyección"
};
TTextModeView TextModeViewOf(int mode);

struct TTextValues {
  TFontValues Font;
  int Mode = 0;  // 0 "Lineal", 1 "Curvado", 2 "Ondeado", 3 "Proyección"
  float CurveAngle = 30;
  float WaveX = 0, WaveY = 0;
  std::string Text;
};

struct TBubbleValues {
  TFontValues Font;
  platform::TColor Back = 0, Outline = 0;
  std::string Text;
};

TMemoValues MemoValuesOf(album::TMemoShape& memo);
TTextValues TextValuesOf(album::TTextShape& text);
TBubbleValues BubbleValuesOf(album::TBubbleShape& bubble);

// The text with CR LF line breaks as a text box holds it, with LF.
std::string EditorLines(const std::string& text);

}  // namespace editor
