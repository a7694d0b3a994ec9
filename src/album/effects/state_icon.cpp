#include "album/effects/state_icon.h"

#include "album/shapes/clipart_shape.h"

namespace album {

bool TStateIcon::MustOperate(const engine::TdtpPaintInfo& info) const {
  return !dynamic_cast<const TClipartShape*>(Shape()) && Tmascara::MustOperate(info);
}

}  // namespace album
