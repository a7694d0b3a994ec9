/*
 * Switches an effect on in the photo frame under the drop point, leaving the choice of effect to
 * the derived class. All changes to the frame happen in PrepareTarget, before the file is
 * imported.
 */
#include "sources/drag/do_fx_effect.h"

#include <filesystem>

#include "album/shapes/bitmap_shape.h"
#include "sources/drag/drop_mask.h"

namespace sources {

TDOFXEffect::TDOFXEffect(const TViewerOptions& options) : TDragObject2(options) {
  SetUseBadge(false);
}

bool TDOFXEffect::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkEffect);
}

void TDOFXEffect::PrepareTarget() {
  if (TargetMode() != TTargetMode::tmExisting) return;
  album::TBitmapShape* frame = FrameAtTarget();
  if (!frame) return;
  // The frame gets the bare name: "masks/heart.png" is passed as "heart.png".
  SwitchEffectOn(*frame, std::filesystem::path(FileName()).filename().string());
  frame->Refresh();
  frame->SetModified(true);
}

}  // namespace sources
