/*
 * Turns a dropped vector shape into a new shape on the page, made in PrepareTarget and sized in
 * ApplyItem before the base class hands it to the document.
 */
#include "sources/drag/do_formas_shape.h"

#include "album/document/document.h"
#include "album/shapes/forma_shape.h"
#include "sources/drag/drop_mask.h"
#include "sources/drag/long_side_size.h"

namespace sources {

TDOFormasShape::TDOFormasShape(const TViewerOptions& options) : TDragObject2(options) {
  SetUseBadge(false);
}

bool TDOFormasShape::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkForma);
}

void TDOFormasShape::PrepareTarget() { SetNewTarget(AlbumDocument().NewFormaShape()); }

void TDOFormasShape::ApplyItem() {
  // The base step must come first: it gives the shape its file, and the picture's width and height
  // read below belong to that file.
  TDragObject2::ApplyItem();
  auto& forma = static_cast<album::TFormaShape&>(*TargetShape());
  // Without a usable size the shape keeps its own.
  if (const auto size = LongSideSize(static_cast<float>(forma.PictureWidth()),
                                     static_cast<float>(forma.PictureHeight()), kLongSide))
    forma.SetDocSize(size->X, size->Y);
}

}  // namespace sources
