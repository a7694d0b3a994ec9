#pragma once

#include <memory>
#include <string>

#include "engine/effects/dtp_effect.h"
#include "engine/pixels/round_int.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "platform/bitmap32.h"

namespace enginetest {

// An effect shape that fills its rectangle with one colour (or, when split, its left half with
// the colour and its right half with the second), counting its paints.
class FillShape : public engine::TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TTestFillShape";
  const char* ClassName() const override { return kClassName; }

  void PaintDIB(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo&) override {
    ++paints;
    const int left = GetDeviceLeft(), right = GetDeviceRight();
    const int top = GetDeviceTop(), bottom = GetDeviceBottom();
    const int middle = split ? LocalToDeviceX(DocWidth() / 2) : right;
    bitmap.FillRectTS({left, top, middle, bottom}, color);
    bitmap.FillRectTS({middle, top, right, bottom}, second);
  }

  platform::TColor32 color = platform::clRed32;
  platform::TColor32 second = platform::clBlue32;
  bool split = false;
  int paints = 0;
};

inline std::unique_ptr<FillShape> MakeFill(float left, float top, float width, float height,
                                           platform::TColor32 color = platform::clRed32) {
  auto shape = std::make_unique<FillShape>();
  shape->SetDocBounds(left, top, width, height);
  shape->color = color;
  return shape;
}

// An effect that XORs the colour of every pixel with a mask and keeps a copy of what it was
// given as its source while it painted.
class XorEffect : public engine::TdtpEffect {
 public:
  static constexpr const char* kClassName = "TdtpXorEffect";
  const char* ClassName() const override { return kClassName; }

  void PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo&) override {
    ++paints;
    const platform::TBitmap32* source = SourceBitmap();
    sawSource = source != nullptr;
    if (source) seen = *source;
    platform::TColor32* p = bitmap.Bits();
    for (int i = 0; i < bitmap.Width() * bitmap.Height(); ++i) p[i] ^= mask;
  }

  platform::TColor32 mask = 0x00FFFFFF;
  int paints = 0;
  bool sawSource = false;
  platform::TBitmap32 seen;
};

}  // namespace enginetest
