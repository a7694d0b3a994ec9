#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/color32.h"

namespace engine {
class TdtpShape;
class TdtpEffectShape;
}  // namespace engine

namespace album {
class TGradientEffect;
}

namespace editor {

// The fill of a text's background as its frame offers it: none, a gradient between two
// colours, a preset gradient, or a texture. Every change goes to the target's effects at once
// through the shape's own effect operations (which record undo); loading changes nothing.
class TTextFill {
 public:
  enum class TChoice { None, TwoColors, Preset, Texture };

  // The texture names ("*.jpg" of the folder, in the folder's order).
  explicit TTextFill(std::vector<std::string> textures = {});
  static std::vector<std::string> ListTextures(const std::filesystem::path& folder);

  // A memo, text or bubble (whose text block is the target); nil forgets; others are ignored.
  void SetShape(engine::TdtpShape* shape);
  engine::TdtpEffectShape* Target() const { return FTarget; }

  // The controls' state.
  TChoice Choice() const { return FChoice; }
  platform::TColor Color1() const { return FColor1; }
  platform::TColor Color2() const { return FColor2; }
  int Alpha1() const { return FAlpha1; }
  int Alpha2() const { return FAlpha2; }
  int Preset() const { return FPreset; }
  int Direction() const { return FDirection; }
  int FillMethod() const { return FFillMethod; }
  int Texture() const { return FTexture; }  // -1 none
  const std::vector<std::string>& Textures() const { return FTextures; }
  bool TexturesEnabled() const { return !FTextures.empty(); }

  // The user's changes, each applied to the target.
  void ChooseNone();
  void ChooseTwoColors();
  void ChoosePreset();
  void ChooseTexture();
  void SetColor1(platform::TColor color) { SetColor(FColor1, color, true); }
  void SetColor2(platform::TColor color) { SetColor(FColor2, color, false); }
  void SetAlpha1(int alpha) { SetAlpha(FAlpha1, alpha, true); }
  void SetAlpha2(int alpha) { SetAlpha(FAlpha2, alpha, false); }
  void SetPreset(int index);
  void SetDirection(int index);
  void SetFillMethod(int index);
  void SetTexture(int index);

 private:
  void Load();
  void SetColor(platform::TColor& field, platform::TColor color, bool first);
  void SetAlpha(int& field, int alpha, bool first);
  void SelectTwoColorsUnlessGradient();
  album::TGradientEffect& EnsureGradient();
  void EnsureTexture();
  void RemoveGradient();
  void RemoveTexture();
  void ApplyTextureName();

  std::vector<std::string> FTextures;
  engine::TdtpEffectShape* FTarget = nullptr;
  TChoice FChoice = TChoice::None;
  platform::TColor FColor1 = 0xC0C0C0, FColor2 = 0;
  int FAlpha1 = 255, FAlpha2 = 255;
  int FPreset = 0, FDirection = 0, FFillMethod = 0;
  int FTexture = -1;
};

}  // namespace editor
