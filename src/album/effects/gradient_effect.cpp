/*
 * Paints an album gradient by handing the work to an engine gradient, and loads and saves its
 * settings as XML. The constructor creates the engine gradient and gives the base class a
 * TGradientData that points to it, so a value set through Data() reaches the gradient at once.
 * Loading and saving take that same route.
 */
#include "album/effects/gradient_effect.h"

#include <pugixml.hpp>

#include <algorithm>

#include "engine/storage/xml_values.h"

namespace album {

namespace {

constexpr uint32_t kRgbMask = 0x00FFFFFF;

// The mask keeps high bits of the colour out of the alpha byte, and the clamp keeps alpha within
// it: colour 0xC0C0C0 with alpha 300 gives 0xFFC0C0C0.
platform::TColor32 ReadColorAndAlpha(pugi::xml_node node, const char* color, const char* alpha) {
  const uint32_t rgb = static_cast<uint32_t>(engine::ReadInteger(node, color, 0)) & kRgbMask;
  const uint32_t a = static_cast<uint32_t>(std::clamp(engine::ReadInteger(node, alpha, 0), 0, 255));
  return a << 24 | rgb;
}

void WriteColorAndAlpha(pugi::xml_node node, const char* color, const char* alpha,
                        platform::TColor32 value) {
  engine::WriteInteger(node, color, static_cast<int32_t>(value & kRgbMask), 0);
  engine::WriteInteger(node, alpha, static_cast<int32_t>(value >> 24), 0);
}

}  // namespace

TGradientEffect::TGradientEffect() : FGradient(std::make_unique<engine::TdtpGradientEffect>()) {
  // FGradient must exist by now, as TGradientData's constructor writes its defaults into it.
  SetParameters(std::make_unique<TGradientData>(FGradient.get()));
}

void TGradientEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (bitmap.Width() > 0 && bitmap.Height() > 0) FGradient->PaintEffect(bitmap, info);
}

void TGradientEffect::SetShape(engine::TdtpEffectShape* shape) {
  TEffect::SetShape(shape);
  // The engine gradient does the painting, so it needs the shape as well as the base class.
  FGradient->SetShape(shape);
}

void TGradientEffect::LoadFromXml(pugi::xml_node node) {
  TEffect::LoadFromXml(node);
  // All six values are set below, so no earlier setting survives a load.
  TGradientData& data = Data();
  data.SetColor1(ReadColorAndAlpha(node, "Color1", "Alpha1"));
  data.SetColor2(ReadColorAndAlpha(node, "Color2", "Alpha2"));
  data.SetPreset(engine::ReadInteger(node, "Preset", 0));
  data.SetDirection(engine::ReadInteger(node, "Direction", 0));
  data.SetFillMethod(engine::ReadInteger(node, "FillMethod", 0));
  const int32_t method = engine::ReadInteger(node, "PaletteMethod", 0);
  // A number outside the enumeration falls back to two colours; FXValueText could not name it.
  data.SetpaletteMethod(method >= engine::pmTwoColors && method <= engine::pmCustom
                            ? static_cast<engine::TdtpPaletteMethodType>(method)
                            : engine::pmTwoColors);
}

void TGradientEffect::SaveToXml(pugi::xml_node node) {
  TEffect::SaveToXml(node);
  const TGradientData& data = Data();
  engine::WriteInteger(node, "PaletteMethod", data.paletteMethod(), 0);
  WriteColorAndAlpha(node, "Color1", "Alpha1", data.Color1());
  WriteColorAndAlpha(node, "Color2", "Alpha2", data.Color2());
  engine::WriteInteger(node, "Preset", data.Preset(), 0);
  engine::WriteInteger(node, "Direction", data.Direction(), 0);
  engine::WriteInteger(node, "FillMethod", data.FillMethod(), 0);
}

}  // namespace album
