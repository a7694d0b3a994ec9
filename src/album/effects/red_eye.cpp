#include "album/effects/red_eye.h"

#include "album/effects/red_eye_correction.h"
#include "album/shapes/bitmap_shape.h"

namespace album {

const TFXData* TRedEye::GetDefaultData() const {
  static const TRedEyeData none;
  return &none;
}

void TRedEye::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  TBitmapShape* frame = Frame();
  if (!MustOperate(info) || !frame || frame->GetEmpty() || !frame->Photo()) return;
  platform::TBitmap32 work(*frame->Photo());
  ApplyRedEyeList(work, work.Width(), Data().Regions(), work.Height());
  frame->PaintHistory(work, bitmap, info);
}

}  // namespace album
