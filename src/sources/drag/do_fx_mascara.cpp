#include "sources/drag/do_fx_mascara.h"

#include "album/effects/effects_manager.h"
#include "album/effects/msk_forma.h"
#include "album/shapes/bitmap_shape.h"

namespace sources {

void TDOFXMascara::SwitchEffectOn(album::TBitmapShape& frame, const std::string& maskFile) {
  // Two masks would cut the photo twice.
  album::TEffectsManager::RemoveEffect<album::TMskForma>(&frame);
  frame.SetAlphaMask(1, maskFile);
}

}  // namespace sources
