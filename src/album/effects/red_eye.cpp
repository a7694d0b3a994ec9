#include "album/effects/red_eye.h"

namespace album {

const TFXData* TRedEye::GetDefaultData() const {
  static const TRedEyeData none;
  return &none;
}

}  // namespace album
