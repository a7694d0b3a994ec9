/*
 * Carries out the text panel's own edits on the shape in the frame, each in a captioned undo
 * group. These methods cast the shape themselves and change nothing if the cast fails, whereas the
 * inherited setters report a wrong kind. ApplyFontSize is the step that the inherited SetFontSize
 * runs inside its group.
 */
#include "editor/properties/text_line_commands.h"

#include "album/shapes/text_shape.h"
#include "editor/properties/property_frame_model.h"
#include "platform/delphi_math.h"

namespace editor {
namespace {

album::TTextShape* EditedText(TPropertyFrameModel& frame) {
  return dynamic_cast<album::TTextShape*>(frame.GetShape());
}

}  // namespace

void TTextLineCommands::SetText(const std::string& text) {
  // The cast is to the text base class, so this edit is not limited to TTextShape.
  if (auto* shape = dynamic_cast<engine::TdtpTextBaseShape*>(Frame().GetShape()))
    InCaptionGroup(*shape, "IDS_137", [&] { shape->SetText(text); });
}

TTextModeView TTextLineCommands::SetTextMode(int mode, float curveAngle, float waveX, float waveY,
                                             int& sizePoints) {
  // The view depends on the mode alone, so it is returned even without a text; sizePoints is then
  // left untouched.
  const TTextModeView view = TextModeViewOf(mode);
  album::TTextShape* text = EditedText(Frame());
  if (!text) return view;
  InCaptionGroup(*text, "IDS_151", [&] {
    text->SetTextMode(static_cast<uint8_t>(mode));
    // Only the values of the chosen mode are written: a curved text gets the angle and keeps its
    // wave amplitudes.
    if (view.CurvePanel) text->SetCurveAngle(curveAngle);
    if (view.WavePanel) {
      text->Wavex().SetAmplitude(waveX);
      text->Wavey().SetAmplitude(waveY);
    }
  });
  // Read after the group, so the panel gets the size that the text has in its new mode.
  sizePoints = static_cast<int>(platform::DelphiRound(text->GetFontSizePt()));
  return view;
}

void TTextLineCommands::SetCurveAngle(float angle) {
  if (album::TTextShape* text = EditedText(Frame()))
    InCaptionGroup(*text, "IDS_152", [&] { text->SetCurveAngle(angle); });
}

void TTextLineCommands::SetWaveX(float amplitude) {
  if (album::TTextShape* text = EditedText(Frame()))
    InCaptionGroup(*text, "IDS_153", [&] { text->Wavex().SetAmplitude(amplitude); });
}

void TTextLineCommands::SetWaveY(float amplitude) {
  if (album::TTextShape* text = EditedText(Frame()))
    InCaptionGroup(*text, "IDS_154", [&] { text->Wavey().SetAmplitude(amplitude); });
}

void TTextLineCommands::ApplyFontSize(engine::TdtpTextBaseShape& shape, float points) {
  // The static cast relies on Checked, which passes only shapes of kind Text, and EditorKindOf
  // gives that kind only to a TTextShape.
  static_cast<album::TTextShape&>(shape).SetFontSizeFitted(points);
}

}  // namespace editor
