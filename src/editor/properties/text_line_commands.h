#pragma once

#include <string>

#include "editor/properties/text_commands.h"
#include "editor/properties/text_panel_values.h"

namespace editor {

// The text panel's commands for a decorative text line: its text, font, colour, and its mode
// with the curve or the waves.
class TTextLineCommands : public TTextCommands {
 public:
  explicit TTextLineCommands(TPropertyFrameModel& frame) : TTextCommands(frame, TShapeKind::Text) {}

  // Each change of the text box sets the whole text.
  void SetText(const std::string& text);
  // "Aspecto": the mode with the curve angle (mode 1) or the amplitudes (mode 2) of the edits,
  // in one undo group; what the panel then shows, with the size the text has now.
  TTextModeView SetTextMode(int mode, float curveAngle, float waveX, float waveY, int& sizePoints);
  void SetCurveAngle(float angle);
  void SetWaveX(float amplitude);
  void SetWaveY(float amplitude);

 protected:
  // Goes back to the former size when the text no longer fits the page.
  void ApplyFontSize(engine::TdtpTextBaseShape& shape, float points) override;
};

}  // namespace editor
