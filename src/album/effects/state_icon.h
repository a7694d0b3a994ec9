#pragma once

#include "album/effects/mascara.h"

namespace album {

// Up to two state markers in a shape's corner; never on cliparts.
class TStateIcon : public Tmascara {
 public:
  static constexpr const char* kClassName = "TStateIcon";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "TStateIcon"; }
  bool MustOperate(const engine::TdtpPaintInfo& info) const override;
};

}  // namespace album
