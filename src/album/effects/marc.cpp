/*
 * Draws a coloured border by laying the frame's rectangle over with colour and putting a smaller,
 * sharpened copy of the picture back inside it. The copy must be taken first, because the fill
 * overwrites the pixels it comes from.
 */
#include "album/effects/marc.h"

#include <algorithm>

#include "album/effects/effect_rects.h"
#include "album/effects/frame_image_helpers.h"
#include "platform/delphi_math.h"

namespace album {

void TMarc::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!MustOperate(info)) return;
  const platform::TRect device = DeviceRect(*Shape(), bitmap);
  if (device.IsEmpty()) return;
  // Width 5 at Scale 10 gives 50 pixels, so a 300-pixel frame keeps 200 inside; at 150 pixels
  // nothing is left and only the colour is painted.
  const int m =
      static_cast<int>(platform::DelphiRound(static_cast<double>(GetWidth()) * info.Scale));
  const platform::TBitmap32 photo = CopyRect(bitmap, device);
  const int innerWidth = std::max(0, device.Width() - 2 * m);
  const int innerHeight = std::max(0, device.Height() - 2 * m);
  const bool inner = innerWidth > 0 && innerHeight > 0;
  platform::TBitmap32 reduced(innerWidth, innerHeight);
  if (inner) FitCover(photo, 0, 0, reduced, innerHeight, innerWidth, info.Resampler);
  bitmap.FillRectS(device, platform::SetAlpha(platform::Color32FromColor(GetColor()), 255));
  if (!inner) return;
  SharpenBitmap(reduced);
  PasteAt(bitmap, device.Left + m, device.Top + m, reduced);
}

}  // namespace album
