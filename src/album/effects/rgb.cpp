/*
 * Gives the colour balance its limits and its test for work: black is both minimum and default,
 * and a single channel other than 0 makes it operate.
 */
#include "album/effects/rgb.h"

namespace album {

const TFXData* TRGB::GetMaxData() const {
  static const TRGBData max(255, 255, 255);
  return &max;
}

const TFXData* TRGB::GetMinData() const {
  static const TRGBData min(0, 0, 0);
  return &min;
}

const TFXData* TRGB::GetDefaultData() const { return GetMinData(); }

bool TRGB::MustOperate(const engine::TdtpPaintInfo& /*info*/) const {
  return Data().r() != 0 || Data().g() != 0 || Data().b() != 0;
}

}  // namespace album
