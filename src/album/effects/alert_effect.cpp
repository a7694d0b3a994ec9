#include "album/effects/alert_effect.h"

namespace album {

void TAlertEffect::SetAmber(bool value) {
  FAmber = value;
  if (value) FRed = false;
}

void TAlertEffect::SetRed(bool value) {
  FRed = value;
  if (value) FAmber = false;
}

}  // namespace album
