/*
 * Paints a shadow from the bitmap's own alpha and manages the five properties that shape it.
 * Painting scales the millimetre values to pixels, builds a shifted mask, blurs it and blends the
 * bitmap over the coloured result row by row. The setters record the old value for undo before
 * they store the new one, and setting a property by name goes through the same setters. Loading
 * writes the fields directly and so records no undo.
 */
#include "engine/effects/dtp_shadow_effect.h"

#include <pugixml.hpp>

#include <algorithm>
#include <memory>

#include "engine/effects/effect_values.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/box_blur_mask.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_command.h"

namespace engine {

namespace {

constexpr int kBlurPasses = 2;
// How far the shadow is taken to spread on each side, as a multiple of the blur; AdjustCurbs uses
// it.
constexpr float kBlurReach = 1.5f;

// Mask, shift, blur, colourise and compose with the mask in a plane of its own: three passes over
// the bitmap instead of six, each blurred row composed while it is in the cache, and half the
// bytes to blur when the mask values fit 16 bits.
template <typename Value>
void PaintShadow(platform::TBitmap32& bitmap, float intensity, int dx, int dy, int radius,
                 platform::TColor32 color) {
  const int w = bitmap.Width(), h = bitmap.Height();
  // The memory starts uninitialised, so the mask step has to fill all w * h values before the blur
  // reads them.
  const auto mask = std::make_unique_for_overwrite<Value[]>(static_cast<size_t>(w) * h);
  AlphaToShiftedShadowMask(bitmap, intensity, dx, dy, mask.get());
  // The callback gets blurred rows; bitmap row y must no longer be needed as mask input by then,
  // which holds because the mask was completed first.
  BoxBlurPlane(mask.get(), w, h, radius, kBlurPasses, [&](int y, const Value* row) {
    BlendPixelsOverShadowMask(bitmap.ScanLine(y), row, static_cast<size_t>(w), color);
  });
}

}  // namespace

void TdtpShadowEffect::PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) {
  const float s = info.Scale;
  const int dx = RoundInt(FDeltaX * s), dy = RoundInt(FDeltaY * s), radius = RoundInt(FBlur * s);
  const platform::TColor32 color = platform::Color32FromColor(FColor);
  // Intensity decides whether mask values fit 16 bits; the wider type gives the same steps more
  // room.
  if (ShadowMaskFitsWords(FIntensity))
    PaintShadow<uint16_t>(bitmap, FIntensity, dx, dy, radius, color);
  else
    PaintShadow<uint32_t>(bitmap, FIntensity, dx, dy, radius, color);
}

void TdtpShadowEffect::AdjustCurbs(float& left, float& top, float& right, float& bottom) const {
  // With the initial values the reach is 1.5 * 1.5 = 2.25, so offsets 2 and 1 add 0.25 left, 4.25
  // right, 1.25 top and 3.25 bottom. A side the shadow moves well away from adds nothing, never a
  // negative amount.
  const float reach = kBlurReach * FBlur;
  left += std::max(0.0f, reach - FDeltaX);
  right += std::max(0.0f, reach + FDeltaX);
  top += std::max(0.0f, reach - FDeltaY);
  bottom += std::max(0.0f, reach + FDeltaY);
}

void TdtpShadowEffect::SetFloat(float& field, float value, const char* name, bool repaint) {
  if (value == field) return;
  // Must come before the assignment, while AdjustCurbs still yields the area the old shadow
  // covered. Intensity skips this because it does not enter the extent.
  if (repaint) Repaint();  // the old extent
  StoreUndo(name, platform::FloatToText(field));
  field = value;
  Changed();
}

void TdtpShadowEffect::SetDeltaX(float value) { SetFloat(FDeltaX, value, "DeltaX", true); }
void TdtpShadowEffect::SetDeltaY(float value) { SetFloat(FDeltaY, value, "DeltaY", true); }
void TdtpShadowEffect::SetBlur(float value) { SetFloat(FBlur, value, "Blur", true); }
void TdtpShadowEffect::SetIntensity(float value) {
  SetFloat(FIntensity, value, "Intensity", false);
}

void TdtpShadowEffect::SetColor(platform::TColor value) {
  if (value == FColor) return;
  StoreUndo("Color", std::to_string(static_cast<int32_t>(FColor)));
  FColor = value;
  Changed();
}

void TdtpShadowEffect::SetPropertyByName(const std::string& name, const std::string& value) {
  const auto toFloat = [&] { return static_cast<float>(TextToFloat(value)); };
  if (name == "DeltaX")
    SetDeltaX(toFloat());
  else if (name == "DeltaY")
    SetDeltaY(toFloat());
  else if (name == "Intensity")
    SetIntensity(toFloat());
  else if (name == "Blur")
    SetBlur(toFloat());
  else if (name == "Color")
    SetColor(static_cast<platform::TColor>(platform::ParseInt(value)));
  else
    TdtpEffect::SetPropertyByName(name, value);
}

void TdtpShadowEffect::SaveToXml(pugi::xml_node node) {
  TdtpEffect::SaveToXml(node);
  WriteFloat(node, "DeltaX", FDeltaX, 0);
  WriteFloat(node, "DeltaY", FDeltaY, 0);
  WriteFloat(node, "Intensity", FIntensity, 0);
  WriteFloat(node, "Blur", FBlur, 0);
  WriteColor(node, "Color", FColor, 0);
}

void TdtpShadowEffect::LoadFromXml(pugi::xml_node node) {
  TdtpEffect::LoadFromXml(node);
  // Missing numbers load as 0, not as the initial values of a new effect.
  FDeltaX = static_cast<float>(ReadFloat(node, "DeltaX", 0));
  FDeltaY = static_cast<float>(ReadFloat(node, "DeltaY", 0));
  FIntensity = static_cast<float>(ReadFloat(node, "Intensity", 0));
  FBlur = static_cast<float>(ReadFloat(node, "Blur", 0));
  FColor = ReadStrictColor(node, "Color");
}

}  // namespace engine
