/*
 * Decides how a shape's shadow is painted: nothing for an empty photo frame, a blurred copy of the
 * alpha for texts, the engine's shadow otherwise. The values live in the engine base and are
 * reached as parameters through FData.
 */
#include "album/effects/shadow.h"

#include <typeinfo>

#include "album/document/album_error.h"
#include "album/effects/box_blur.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/pixels/bitmap_utils.h"
#include "platform/delphi_math.h"

namespace album {

// Goes through the parameters' Assign, so the values arrive by TShadowData's setters and the
// enabled state is not taken over.
void TShadow::AssignData(engine::TdtpEffect& source) {
  auto* shadow = dynamic_cast<TShadow*>(&source);
  if (!shadow) throw EAlbumError("Assertion failure");
  FData->Assign(*shadow->FData);
}

namespace {

int ScaledRound(float millimetres, float scale) {
  return static_cast<int>(platform::DelphiRound(static_cast<double>(millimetres) * scale));
}

// False for a null shape and for shapes that are no photo frame, since the cast then gives null.
bool IsEmptyFrame(const engine::TdtpShape* shape) {
  const auto* frame = dynamic_cast<const TBitmapShape*>(shape);
  return frame && frame->GetEmpty();
}

}  // namespace

void TShadow::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!Enabled()) return;
  const engine::TdtpShape* shape = Shape();
  // The exact type is asked for: an empty frame of a class derived from TBitmapShape is not
  // erased, but falls to the next test and gets no shadow.
  if (info.Mode == engine::dtTransparent && shape && typeid(*shape) == typeid(TBitmapShape) &&
      IsEmptyFrame(shape)) {
    bitmap.Clear(0x00FFFFFF);
    return;
  }
  if (IsEmptyFrame(shape)) return;
  if (dynamic_cast<const TMemoShape*>(shape) || dynamic_cast<const TTextShape*>(shape))
    return PaintTextShadow(bitmap, info);
  engine::TdtpShadowEffect::PaintEffect(bitmap, info);
}

void TShadow::PaintTextShadow(platform::TBitmap32& bitmap,
                              const engine::TdtpPaintInfo& info) const {
  const float s = info.Scale;
  // Works on a copy, because the untouched text in the bitmap is blended back over the finished
  // shadow at the end.
  platform::TBitmap32 shadow(bitmap);
  engine::AlphaToShadowMask(&shadow, Intensity());
  engine::ShiftBitmap32(shadow, ScaledRound(DeltaX(), s), ScaledRound(DeltaY(), s));
  BoxBlur(shadow, ScaledRound(Blur(), s), 2);
  engine::ColorizeShadowMask(&shadow, platform::Color32FromColor(Color()));
  engine::BlendBitmap32OverBackground(bitmap, shadow, 255);
}

bool ShadowOperates(const TShadow& shadow) {
  return shadow.Enabled() && !IsEmptyFrame(shadow.Shape());
}

}  // namespace album
