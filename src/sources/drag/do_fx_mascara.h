#pragma once

#include "sources/drag/do_fx_effect.h"

namespace sources {

// A mask effect: the photo frame under the point loses its shape mask and gets the alpha mask.
class TDOFXMascara : public TDOFXEffect {
 public:
  using TDOFXEffect::TDOFXEffect;
  TKind Kind() const override { return TKind::MaskEffect; }

 protected:
  void SwitchEffectOn(album::TBitmapShape& frame, const std::string& maskFile) override;
};

}  // namespace sources
