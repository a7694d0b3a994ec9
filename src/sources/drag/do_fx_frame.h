#pragma once

#include "sources/drag/do_fx_effect.h"

namespace sources {

// A frame effect: the photo frame under the point gets its alpha frame; the frame picture is
// copied into the album unchanged.
class TDOFXFrame : public TDOFXEffect {
 public:
  using TDOFXEffect::TDOFXEffect;
  TKind Kind() const override { return TKind::FrameEffect; }

 protected:
  bool ConvertsOnImport() const override { return false; }
  void SwitchEffectOn(album::TBitmapShape& frame, const std::string& maskFile) override;
};

}  // namespace sources
