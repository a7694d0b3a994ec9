#pragma once

#include <string>
#include <vector>

#include "album/interaction/drag_source.h"
#include "sources/drag/drag_image.h"

namespace sources {

// The drag object of a toolbox control: it carries no browser items and no files, only the
// control it started from, which the album document hands to the editor's drop events.
class TDragObjectEx : public album::IDragSource {
 public:
  const std::vector<album::IDragItem*>& Items() const override;
  std::vector<std::string> Files() const override { return {}; }
  // The one picture of the drag list, its hot spot at (0, 0).
  virtual TDragImage GetDragImages() const = 0;
};

}  // namespace sources
