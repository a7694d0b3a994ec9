/*
 * Applies contrast, brightness and saturation to the photo's rectangle, each step working on the
 * result of the one before. A shared neutral object serves as the default and as the yardstick for
 * whether there is anything to do.
 */
#include "album/effects/sat_brill_cont.h"

#include <algorithm>

#include "album/effects/effect_image_helpers.h"
#include "album/effects/effect_rects.h"

namespace album {

const TFXData* TSatBrillCont::GetMaxData() const {
  static const TSatBrillContData max(510, 50, 50);
  return &max;
}

const TFXData* TSatBrillCont::GetMinData() const {
  static const TSatBrillContData min(0, -50, -50);
  return &min;
}

const TFXData* TSatBrillCont::GetDefaultData() const {
  static const TSatBrillContData neutral;
  return &neutral;
}

bool TSatBrillCont::MustOperate(const engine::TdtpPaintInfo& /*info*/) const {
  return !Data().Equals(*GetDefaultData());
}

// Sat 300 gives 45; 0 is raised to 128 and gives -127, and 510 is lowered to 382 and gives 127.
int8_t TSatBrillCont::SaturationPercent(int sat) {
  // Beyond 128..382 the percentage would not fit a signed byte and wrap to the opposite change.
  return static_cast<int8_t>(std::clamp(sat, 128, 382) - 255);
}

void TSatBrillCont::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  // With neutral values the bitmap is left untouched, without the detour through ProcessPhotoRect.
  if (!MustOperate(info)) return;
  const TSatBrillContData& data = Data();
  ProcessPhotoRect(Frame(), bitmap, info.Scale, [&](platform::TBitmap32& work) {
    if (data.Cont() != 0) AdjustContrast(&work, data.Cont(), 255);
    if (data.Brill() != 0) AdjustBrightness(&work, data.Brill(), 255);
    if (data.Sat() != 255) AdjustSaturation(&work, SaturationPercent(data.Sat()));
  });
}

}  // namespace album
