#pragma once

#include "album/effects/msk_marc.h"

namespace album {

// The resolution alert icon of a photo frame: amber at the limit, red below it; at most one of
// the two is on.
class TAlertEffect : public TMskMarc {
 public:
  static constexpr const char* kClassName = "TAlertEffect";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Alerta"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return FAmber || FRed; }

  bool Amber() const { return FAmber; }
  void SetAmber(bool value);
  bool Red() const { return FRed; }
  void SetRed(bool value);

 private:
  bool FAmber = false;
  bool FRed = false;
};

}  // namespace album
