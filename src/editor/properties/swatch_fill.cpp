/*
 * Keeps the choice between a plain colour, two colours and a preset along with the values of all
 * three, and turns them into a fill record or a small picture. The setters touch only this state.
 * Swatch takes its gradient values from Offer, so the preview and the offered fill agree.
 */
#include "editor/properties/swatch_fill.h"

#include "album/effects/gradient_effect.h"
#include "engine/shapes/dtp_round_rect_shape.h"

namespace editor {

using platform::TColor;

void TSwatchFill::SetPlainColor(TColor color) {
  FChoice = TChoice::Plain;
  // The mask keeps the low 24 bits: 0xFF123456 is stored as 0x123456.
  FPlain = color & 0xFFFFFF;
}

void TSwatchFill::SetStartColor(TColor color) {
  FChoice = TChoice::TwoColors;
  FStart = color & 0xFFFFFF;
}

void TSwatchFill::SetEndColor(TColor color) {
  FChoice = TChoice::TwoColors;
  FEnd = color & 0xFFFFFF;
}

void TSwatchFill::SetPreset(int index) {
  FChoice = TChoice::Preset;
  FPreset = index;
}

// A list change on a plain fill switches to the preset, not to two colours.
void TSwatchFill::SetGradientList(int& field, int index) {
  // A two-colour choice is left alone, so a new direction does not discard its colours.
  if (FChoice == TChoice::Plain) FChoice = TChoice::Preset;
  field = index;
}

TBackgroundFill TSwatchFill::Offer() const {
  TBackgroundFill fill;
  // When Plain and TwoColors are both false the fill is a preset. The values of the other choices
  // are filled in as well, so a reader has to look at these flags first.
  fill.Plain = FChoice == TChoice::Plain;
  fill.Color = FPlain;
  fill.TwoColors = FChoice == TChoice::TwoColors;
  fill.Color1 = platform::Color32FromColor(FStart);
  fill.Color2 = platform::Color32FromColor(FEnd);
  fill.Preset = FPreset;
  fill.Direction = FDirection;
  fill.FillMethod = FFillMethod;
  return fill;
}

std::unique_ptr<platform::TBitmap32> TSwatchFill::Swatch() const {
  if (FChoice == TChoice::Plain) {
    auto plain = std::make_unique<platform::TBitmap32>(kSwatchSize, kSwatchSize);
    plain->Clear(platform::Color32FromColor(FPlain));
    return plain;
  }
  const TBackgroundFill fill = Offer();
  engine::TdtpRoundRectShape shape;
  shape.SetDocBounds(0, 0, kSwatchSize, kSwatchSize);
  auto gradient = std::make_unique<album::TGradientEffect>();
  album::TGradientData& d = gradient->Data();
  d.SetpaletteMethod(fill.TwoColors ? engine::pmTwoColors : engine::pmPreset);
  d.SetColor1(fill.Color1);
  d.SetColor2(fill.Color2);
  d.SetPreset(fill.Preset);
  d.SetDirection(fill.Direction);
  d.SetFillMethod(fill.FillMethod);
  // The shape takes ownership here and gradient becomes null, so its data is set beforehand.
  shape.AddEffect(std::move(gradient));
  shape.RefreshAll();
  return shape.CreateBitmap32(kSwatchSize, kSwatchSize, 0, engine::dtScreen);
}

}  // namespace editor
