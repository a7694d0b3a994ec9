#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "album/document/default_text_style.h"
#include "editor/properties/text_commands.h"

namespace editor {

// The memo panel's controls that "Predeterminar" reads.
struct TMemoStyleControls {
  float Size = 0;
  bool Bold = false, Italic = false, Underline = false, Shadow = false;
  // The disabled one of "Izquierda", "Centro", "Derecha" is the current alignment.
  std::array<bool, 3> AlignDisabled{};
  bool WordWrap = false;
};

// The default text style of the controls with the shape's font name and colour: style flags
// bold 1, italic 2, underline 4, shadow 8; alignment 1 left, 2 centre, 3 right (the last
// disabled button wins), 0 when every button is enabled.
album::TDefaultTextStyle DefaultTextStyleOf(const engine::TdtpTextBaseShape& shape,
                                            const TMemoStyleControls& controls);

// The memo panel's commands ("Contenido", "Fuente", "Alineación", the text colour).
class TMemoCommands : public TTextCommands {
 public:
  explicit TMemoCommands(TPropertyFrameModel& frame) : TTextCommands(frame, TShapeKind::Memo) {}

  // Each change of the text box sets the whole text.
  void SetText(const std::string& text);
  void SetWordWrap(bool on);
  // 0 left, 1 right, 2 centre, for any text shape; false when nothing was changed.
  bool SetAlignment(uint8_t alignment);
  // 0 top, 1 centre, 2 bottom, for a memo; false when nothing was changed.
  bool SetVertAlign(uint8_t alignment);
  // "Predeterminar": the album's style for new text boxes; no undo.
  void SetDefaultTextStyle(const TMemoStyleControls& controls);

 protected:
  void ApplyFontSize(engine::TdtpTextBaseShape& shape, float points) override;
};

}  // namespace editor
