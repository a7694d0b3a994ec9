#pragma once

#include "sources/drag/drag_object2.h"

namespace sources {

// A vector shape of the shapes browser: always a new vector shape, its longer side 50 mm; the
// metafile is copied into the album unchanged.
class TDOFormasShape : public TDragObject2 {
 public:
  static constexpr float kLongSide = 50;

  explicit TDOFormasShape(const TViewerOptions& options);
  TKind Kind() const override { return TKind::Forma; }

 protected:
  void PrepareTarget() override;
  void ApplyItem() override;
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;
  bool ConvertsOnImport() const override { return false; }
  bool TargetsFrameUnderPoint() const override { return false; }
};

}  // namespace sources
