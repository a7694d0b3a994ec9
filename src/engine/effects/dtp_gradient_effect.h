#pragma once

#include <string>

#include "engine/effects/dtp_color_stop.h"
#include "engine/effects/dtp_replacement_effect.h"

namespace engine {

enum TdtpPaletteMethodType : uint8_t {
  pmTwoColors = 0,
  pmPreset = 1,
  pmColorStops = 2,
  pmCustom = 3
};

// A fill with a 256-entry palette laid out along one of nine directions. The palette comes from
// two colours, a preset, colour stops or is stored as it is; it is rebuilt lazily.
class TdtpGradientEffect : public TdtpReplacementEffect {
 public:
  static constexpr const char* kClassName = "TdtpGradientEffect";
  static constexpr int kDirectionCount = 9;
  static constexpr int kFillMethodCount = 4;
  // The names of the directions and fill methods (empty out of range), as stored and as the
  // editor lists them.
  static std::string DirectionName(int index);
  static std::string FillMethodName(int index);

  TdtpGradientEffect();
  const char* ClassName() const override { return kClassName; }
  void PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void Loaded() override { FPaletteValid = false; }
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

  void BuildPalette();

  platform::TColor32 Color1() const { return FColor1; }
  void SetColor1(platform::TColor32 value);
  platform::TColor32 Color2() const { return FColor2; }
  void SetColor2(platform::TColor32 value);
  int Direction() const { return FDirection; }
  void SetDirection(int value);
  int FillMethod() const { return FFillMethod; }
  void SetFillMethod(int value);
  TdtpPaletteMethodType PaletteMethod() const { return FPaletteMethod; }
  void SetPaletteMethod(TdtpPaletteMethodType value);
  int Preset() const { return FPreset; }
  void SetPreset(int value);
  bool PaletteValid() const { return FPaletteValid; }
  const TdtpPalette& Palette() const { return FPalette; }
  // For pmCustom.
  TdtpPalette& Palette() { return FPalette; }
  TdtpColorStopList& ColorStops() { return FColorStops; }

 private:
  template <typename T>
  void Change(T& field, T value);
  void BuildBaseRamp(TdtpPalette& ramp);
  void ArrangeByFillMethod(const TdtpPalette& ramp);
  // R[i] = Palette[round(i x 255 / (n - 1))]; a one-entry ramp holds the palette's first entry.
  std::vector<platform::TColor32> Ramp(int n) const;

  platform::TColor32 FColor1 = platform::clWhite32;
  platform::TColor32 FColor2 = platform::clBlack32;
  int FDirection = 0;
  int FFillMethod = 0;
  bool FPaletteValid = false;
  TdtpPalette FPalette{};
  TdtpPaletteMethodType FPaletteMethod = pmTwoColors;
  int FPreset = 0;
  TdtpColorStopList FColorStops;
};

}  // namespace engine
