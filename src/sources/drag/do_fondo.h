#pragma once

#include "album/document/page.h"
#include "sources/drag/drag_object2.h"

namespace sources {

// A background picture of the backgrounds browser: it becomes the picture of the background
// zone the page names (or the zone chooser answers), marked as a resource.
class TDOFondo : public TDragObject2 {
 public:
  explicit TDOFondo(const TViewerOptions& options);
  TKind Kind() const override { return TKind::Background; }

  // Asked for the zone where the page cannot tell; a zone the page lacks sets nothing.
  void SetZoneChooser(album::TPage::TZoneRoutine chooser) { FZoneChooser = std::move(chooser); }
  const album::TPage::TZoneRoutine& ZoneChooser() const { return FZoneChooser; }

 protected:
  void PrepareTarget() override {}
  void ApplyItem() override;
  bool AcceptsDrop(uint16_t dropMask, const album::TPage& page) const override;

 private:
  album::TPage::TZoneRoutine FZoneChooser;
};

}  // namespace sources
