#pragma once

#include "sources/drag/drag_object2.h"

namespace sources {

// A frame or mask effect of the effect browsers: dropped on a photo frame it switches the
// frame's effect on with the item's file; on free page space it changes nothing. Either way the
// file is copied into the album and the thumbnail counts as used.
class TDOFXEffect : public TDragObject2 {
 public:
  explicit TDOFXEffect(const TViewerOptions& options);

 protected:
  void PrepareTarget() override;
  void ApplyItem() override {}
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;
  // Switches the kind's effect on in the frame with the file's name without folder.
  virtual void SwitchEffectOn(album::TBitmapShape& frame, const std::string& maskFile) = 0;
};

}  // namespace sources
