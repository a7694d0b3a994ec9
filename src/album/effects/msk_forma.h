#pragma once

#include "album/effects/mascara.h"
#include "album/effects/mskforma_data.h"

namespace album {

// Cuts the photo to a mask picture.
class TMskForma : public Tmascara {
 public:
  static constexpr const char* kClassName = "TMskForma";

  TMskForma() { SetParameters(std::make_unique<TMskformaData>()); }
  const char* ClassName() const override { return kClassName; }
  std::string EffectName() const override { return "Borde"; }
};

}  // namespace album
