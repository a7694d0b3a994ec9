#pragma once

#include "album/effects/mascara.h"

namespace album {

// Blends a frame picture over the photo.
class TMskMarc : public Tmascara {
 public:
  static constexpr const char* kClassName = "TMskMarc";

  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Marco"; }
};

}  // namespace album
