/*
 * Repaints the frame from its source photo with the red-eye regions corrected. Pre-effects run
 * first, then the correction, and PaintHistory last renders the result into the target bitmap.
 */
#include "album/effects/red_eye.h"

#include <optional>

#include "album/effects/red_eye_correction.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/resources/resource_access.h"

namespace album {

const TFXData* TRedEye::GetDefaultData() const {
  static const TRedEyeData none;
  return &none;
}

void TRedEye::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  TBitmapShape* frame = Frame();
  if (!MustOperate(info) || !frame || frame->GetEmpty()) return;
  engine::TResourceAccess access(frame->PhotoAccess());
  const platform::TBitmap32* photo = frame->EnsurePhoto();
  if (!photo) return;
  // The regions are on the whole picture as the pre-effects leave it, before the crop.
  platform::TBitmap32 work;
  std::optional<TLevelsParams> levels;
  frame->ApplyPreEffects(*photo, work, levels);
  // With no pre-effects the photo itself is copied, so the correction changes the copy and not the
  // frame's picture.
  if (frame->PreEffectCount() == 0) work = *photo;
  ApplyRedEyeList(work, work.Width(), Data().Regions(), work.Height());
  frame->PaintHistory(work, bitmap, levels ? &*levels : nullptr, info);
}

}  // namespace album
