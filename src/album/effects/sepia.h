#pragma once

#include "album/effects/effect.h"

namespace album {

// The photo in grey tinted warm.
class TSepia : public TEffect {
 public:
  static constexpr const char* kClassName = "TSepia";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Sepia"; }
  bool MustOperate(const engine::TdtpPaintInfo& /*info*/) const override { return Active(); }
};

}  // namespace album
