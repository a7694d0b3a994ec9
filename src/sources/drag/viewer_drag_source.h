#pragma once

#include <string>
#include <vector>

#include "album/interaction/drag_source.h"

namespace sources {

class TDragObject2;

// What a drag of a browser's thumbnails carries to the album: the dragged drag objects, the
// first of which decides and drops.
class TViewerDragSource : public album::IDragSource {
 public:
  explicit TViewerDragSource(const std::vector<TDragObject2*>& viewers);

  TKind Kind() const override { return TKind::List; }
  const std::vector<album::IDragItem*>& Items() const override { return FItems; }
  std::vector<std::string> Files() const override { return {}; }

 private:
  std::vector<album::IDragItem*> FItems;
};

}  // namespace sources
