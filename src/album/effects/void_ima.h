#pragma once

#include "album/effects/msk_marc.h"

namespace album {

// Blends the placeholder picture over an empty frame.
class TVoidIma : public TMskMarc {
 public:
  static constexpr const char* kClassName = "TVoidIma";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Void"; }
};

}  // namespace album
