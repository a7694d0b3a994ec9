/*
 * Makes a dropped picture the background of one page zone. PrepareTarget does nothing here, so the
 * target is first known in ApplyItem, once the import has given the picture its working name.
 */
#include "sources/drag/do_fondo.h"

#include "album/document/document.h"
#include "album/shapes/background.h"
#include "sources/drag/drop_mask.h"

namespace sources {

TDOFondo::TDOFondo(const TViewerOptions& options) : TDragObject2(options) {}

bool TDOFondo::AcceptsDrop(uint16_t dropMask, const album::TPage&) const {
  return HasDropBit(dropMask, album::dkBackground);
}

void TDOFondo::ApplyItem() {
  album::TPage& page = CurrentPage();
  const int zone = page.DropBackgroundZone(WorkingName(), DropX(), DropY(), FZoneChooser);
  // The base ApplyItem is not called, because the page itself takes the picture's name and size
  // and returns the shape.
  SetTarget(
      page.SetBackgroundImage(zone, WorkingName(), WorkingName(), true, ItemSourceSize(), false));
}

}  // namespace sources
