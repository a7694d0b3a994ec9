/*
 * Supplies the blur strength's limits as shared static objects that callers must not delete.
 */
#include "album/effects/blur.h"

namespace album {

const TFXData* TBlur::GetMaxData() const {
  static const TInteger max(100);
  return &max;
}

const TFXData* TBlur::GetMinData() const {
  static const TInteger min(1);
  return &min;
}

}  // namespace album
