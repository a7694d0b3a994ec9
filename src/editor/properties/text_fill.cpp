/*
 * Holds the state of the background fill controls and writes it into the gradient or texture
 * effect of the target. SetShape picks the target and Load reads its effects into the fields. A
 * setter then stores its value first and, if there is a target, ensures the fitting effect and
 * updates it. Ensuring one kind of effect removes the other, so gradient and texture replace each
 * other. The Ensure, Remove and ApplyTextureName helpers use the target untested, so their callers
 * check it.
 */
#include "editor/properties/text_fill.h"

#include <algorithm>

#include "album/effects/gradient_effect.h"
#include "album/effects/texture_effect.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/text/dtp_polygon_memo.h"

namespace editor {

using platform::TColor;

TTextFill::TTextFill(std::vector<std::string> textures) : FTextures(std::move(textures)) {}

std::vector<std::string> TTextFill::ListTextures(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error_code overload a missing folder gives an empty list instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string ext = entry.path().extension().string();
    // Only the copy of the extension is lowered, so "A.JPG" is accepted and keeps its spelling in
    // the list.
    std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
    if (entry.is_regular_file(error) && ext == ".jpg") names.push_back(entry.path().filename());
  }
  return names;
}

void TTextFill::SetShape(engine::TdtpShape* shape) {
  if (!shape) {
    // Only the target is dropped; the choice, colours and other fields keep their last values.
    FTarget = nullptr;
    return;
  }
  // An unsupported shape returns before Load, so the former target and the values read from it
  // remain.
  if (auto* bubble = dynamic_cast<album::TBubbleShape*>(shape))
    FTarget = bubble->GetTextMemo();
  else if (dynamic_cast<album::TMemoShape*>(shape) || dynamic_cast<album::TTextShape*>(shape))
    FTarget = static_cast<engine::TdtpEffectShape*>(shape);
  else
    return;
  Load();
}

void TTextFill::Load() {
  if (!FTarget) return;
  // The gradient is looked for first, so it decides the choice if the target has both effects.
  // Fields that belong to the other choices are not reset.
  if (auto* gradient = FTarget->FindEffect<album::TGradientEffect>()) {
    const album::TGradientData& d = gradient->Data();
    // Any palette method other than the preset one is shown as two colours.
    FChoice = d.paletteMethod() == engine::pmPreset ? TChoice::Preset : TChoice::TwoColors;
    FColor1 = platform::WinColor(d.Color1());
    FColor2 = platform::WinColor(d.Color2());
    // The alpha is kept apart from the colour because each has its own control: 0x80FF0000 gives
    // an alpha of 128.
    FAlpha1 = platform::AlphaComponent(d.Color1());
    FAlpha2 = platform::AlphaComponent(d.Color2());
    FPreset = d.Preset();
    FDirection = d.Direction();
    FFillMethod = d.FillMethod();
  } else if (auto* texture = FTarget->FindEffect<album::TTextureEffect>()) {
    // Only the file name is compared, without its folder and with case respected; a texture that
    // is not in the list gives -1.
    const std::string name = std::filesystem::path(texture->Data().filename()).filename();
    const auto found = std::find(FTextures.begin(), FTextures.end(), name);
    FTexture = found == FTextures.end() ? -1 : static_cast<int>(found - FTextures.begin());
    FChoice = TChoice::Texture;
  } else {
    FChoice = TChoice::None;
  }
}

album::TGradientEffect& TTextFill::EnsureGradient() {
  RemoveTexture();
  // An existing gradient is reused, so settings the caller does not write stay as they were.
  if (auto* gradient = FTarget->FindEffect<album::TGradientEffect>()) return *gradient;
  auto made = std::make_unique<album::TGradientEffect>();
  // The reference is taken before the move and stays valid, since only ownership passes to the
  // target.
  album::TGradientEffect& gradient = *made;
  FTarget->AddEffect(std::move(made));
  return gradient;
}

void TTextFill::EnsureTexture() {
  RemoveGradient();
  if (!FTarget->FindEffect<album::TTextureEffect>())
    FTarget->AddEffect(std::make_unique<album::TTextureEffect>());
}

void TTextFill::RemoveGradient() {
  if (auto* gradient = FTarget->FindEffect<album::TGradientEffect>())
    FTarget->DeleteEffect(FTarget->IndexOfEffect(gradient));
}

void TTextFill::RemoveTexture() {
  if (auto* texture = FTarget->FindEffect<album::TTextureEffect>())
    FTarget->DeleteEffect(FTarget->IndexOfEffect(texture));
}

void TTextFill::ChooseNone() {
  FChoice = TChoice::None;
  if (!FTarget) return;
  RemoveGradient();
  RemoveTexture();
}

void TTextFill::ChooseTwoColors() {
  FChoice = TChoice::TwoColors;
  if (!FTarget) return;
  album::TGradientData& d = EnsureGradient().Data();
  d.SetpaletteMethod(engine::pmTwoColors);
  // Colour and alpha are joined again from their two fields, so an alpha set earlier survives a
  // change of choice.
  d.SetColor1(platform::SetAlpha(platform::Color32FromColor(FColor1), FAlpha1));
  d.SetColor2(platform::SetAlpha(platform::Color32FromColor(FColor2), FAlpha2));
  d.SetDirection(FDirection);
  d.SetFillMethod(FFillMethod);
}

void TTextFill::ChoosePreset() {
  FChoice = TChoice::Preset;
  if (!FTarget) return;
  album::TGradientData& d = EnsureGradient().Data();
  d.SetpaletteMethod(engine::pmPreset);
  d.SetPreset(FPreset);
  d.SetDirection(FDirection);
  d.SetFillMethod(FFillMethod);
}

void TTextFill::ApplyTextureName() {
  // With no texture selected the effect keeps whatever file name it has. Past this test the effect
  // must exist, which the callers ensure with EnsureTexture.
  if (FTexture < 0) return;
  FTarget->FindEffect<album::TTextureEffect>()->Data().Setfilename(FTextures[FTexture]);
}

void TTextFill::ChooseTexture() {
  FChoice = TChoice::Texture;
  if (!FTarget) return;
  EnsureTexture();
  // The first texture stands in when none was selected; with an empty list the index stays -1.
  if (FTexture < 0 && !FTextures.empty()) FTexture = 0;
  ApplyTextureName();
}

// A change on an unfilled text first applies the whole two-colour setting.
void TTextFill::SelectTwoColorsUnlessGradient() {
  // A preset gradient or a texture is switched as well, because anything but TwoColors goes
  // through the full setting.
  if (FChoice != TChoice::TwoColors) ChooseTwoColors();
}

void TTextFill::SetColor(TColor& field, TColor color, bool first) {
  // The field is stored before the switch to two colours, because ChooseTwoColors writes the
  // fields into the effect.
  field = color & 0xFFFFFF;
  if (!FTarget) return;
  SelectTwoColorsUnlessGradient();
  album::TGradientData& d = EnsureGradient().Data();
  // The alpha comes from the effect's present colour: if that is 128, the new colour is written
  // with 128 too.
  const platform::TColor32 old = first ? d.Color1() : d.Color2();
  const platform::TColor32 value =
      platform::SetAlpha(platform::Color32FromColor(field), platform::AlphaComponent(old));
  first ? d.SetColor1(value) : d.SetColor2(value);
}

void TTextFill::SetAlpha(int& field, int alpha, bool first) {
  // Clamping first keeps the later cast to uint8_t exact: 300 becomes 255 and -5 becomes 0.
  field = std::clamp(alpha, 0, 255);
  if (!FTarget) return;
  SelectTwoColorsUnlessGradient();
  album::TGradientData& d = EnsureGradient().Data();
  const platform::TColor32 old = first ? d.Color1() : d.Color2();
  const platform::TColor32 value = platform::SetAlpha(old, static_cast<uint8_t>(field));
  first ? d.SetColor1(value) : d.SetColor2(value);
}

void TTextFill::SetPreset(int index) {
  FPreset = index;
  if (!FTarget) return;
  // ChoosePreset already writes the new index; the line after it matters when the preset was
  // chosen before.
  if (FChoice != TChoice::Preset) ChoosePreset();
  EnsureGradient().Data().SetPreset(index);
}

void TTextFill::SetDirection(int index) {
  FDirection = index;
  if (!FTarget) return;
  // Both gradient choices have a direction and keep their kind; only no fill or a texture turns
  // into a two-colour gradient.
  if (FChoice != TChoice::TwoColors && FChoice != TChoice::Preset) ChooseTwoColors();
  EnsureGradient().Data().SetDirection(index);
}

void TTextFill::SetFillMethod(int index) {
  FFillMethod = index;
  if (!FTarget) return;
  if (FChoice != TChoice::TwoColors && FChoice != TChoice::Preset) ChooseTwoColors();
  EnsureGradient().Data().SetFillMethod(index);
}

void TTextFill::SetTexture(int index) {
  FTexture = index;
  if (!FTarget) return;
  if (FChoice != TChoice::Texture) ChooseTexture();
  EnsureTexture();
  // A negative index is replaced by the first texture here too, since ChooseTexture is skipped
  // when a texture was already the choice.
  if (FTexture < 0 && !FTextures.empty()) FTexture = 0;
  if (FTexture < 0) return;
  ApplyTextureName();
  FTarget->RefreshAll();
}

}  // namespace editor
