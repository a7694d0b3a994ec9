/*
 * Gives the photo frame under the drop its alpha frame, named by file.
 */
#include "sources/drag/do_fx_frame.h"

#include "album/shapes/bitmap_shape.h"

namespace sources {

void TDOFXFrame::SwitchEffectOn(album::TBitmapShape& frame, const std::string& maskFile) {
  frame.SetAlphaFrame(1, maskFile);
}

}  // namespace sources
