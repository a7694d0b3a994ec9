#pragma once

#include "sources/drag/drag_object2.h"

namespace sources {

// A clipart of the resource browsers: always a new clipart shape, its longer side 50 mm; the
// picture is copied into the album unchanged.
class TDOClipartShape : public TDragObject2 {
 public:
  static constexpr float kLongSide = 50;

  explicit TDOClipartShape(const TViewerOptions& options);
  TKind Kind() const override { return TKind::Clipart; }

 protected:
  void PrepareTarget() override;
  void ApplyItem() override;
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;
  bool ConvertsOnImport() const override { return false; }
  bool TargetsFrameUnderPoint() const override { return false; }
};

}  // namespace sources
