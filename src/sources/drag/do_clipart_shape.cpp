/*
 * Turns a dropped clipart into a new shape of its own on the page. PrepareTarget makes the shape,
 * ApplyItem gives it the imported picture and sizes it, and the base class adds it to the page
 * afterwards.
 */
#include "sources/drag/do_clipart_shape.h"

#include "album/document/document.h"
#include "album/shapes/clipart_shape.h"
#include "sources/drag/drop_mask.h"
#include "sources/drag/long_side_size.h"

namespace sources {

TDOClipartShape::TDOClipartShape(const TViewerOptions& options) : TDragObject2(options) {
  SetUseBadge(false);
}

bool TDOClipartShape::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkClipart);
}

void TDOClipartShape::PrepareTarget() { SetNewTarget(AlbumDocument().NewClipartShape()); }

void TDOClipartShape::ApplyItem() {
  auto& clipart = static_cast<album::TClipartShape&>(*TargetShape());
  // The corner is read before the picture and the size are set and put back after both, so neither
  // step can leave the shape moved.
  const float left = clipart.DocLeft(), top = clipart.DocTop();
  TDragObject2::ApplyItem();
  const platform::TPoint picture = clipart.PictureSize();
  // A 400 by 200 picture gets a longer side of 50; when no size comes back, the shape keeps the
  // one it has.
  if (const auto size =
          LongSideSize(static_cast<float>(picture.X), static_cast<float>(picture.Y), kLongSide))
    clipart.SetDocSize(size->X, size->Y);
  clipart.SetDocLeft(left);
  clipart.SetDocTop(top);
}

}  // namespace sources
