/*
 * Stretches an overlay picture across the mask's place and blends it onto the photo, using
 * nearest-pixel sampling when the paint info brings no resampler.
 */
#include "album/effects/msk_marc.h"

#include <typeinfo>

#include "album/effects/void_ima.h"
#include "platform/stretch_transfer.h"

namespace album {

void TMskMarc::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info)) return;
  // The exact type test leaves out classes derived from TVoidIma; the fill has zero alpha, so the
  // whole bitmap becomes transparent.
  if (info.Mode == engine::dtTransparent && typeid(*this) == typeid(TVoidIma)) {
    bitmap.Clear(0x00FFFFFF);
    return;
  }
  const platform::TBitmap32* overlay = Overlay();
  if (!overlay || overlay->Empty()) return;
  const std::unique_ptr<platform::TCustomResampler> resampler =
      info.Resampler ? info.Resampler->Clone() : std::make_unique<platform::TNearestResampler>();
  platform::StretchTransfer(bitmap, MaskPlace(bitmap), bitmap.ClipRect(), *overlay,
                            overlay->BoundsRect(), *resampler, platform::dmBlend);
}

}  // namespace album
