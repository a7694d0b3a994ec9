#include "album/effects/sat_brill_cont.h"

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

}  // namespace album
