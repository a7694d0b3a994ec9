#pragma once

#include <vector>

#include "platform/bitmap32.h"
#include "platform/polygon_filler.h"

namespace engine {

// One set of contours filled in one colour, in device pixels; strokes come as their outlines.
struct TMetafileOp {
  platform::TArrayOfArrayOfFloatPoint Contours;
  platform::TColor32 Color = 0;
  platform::TPolyFillMode FillMode = platform::pfAlternate;
};

// A metafile flattened for one destination size: polygons in pixels relative to the
// destination's top-left corner, filled at any offset.
class TMetafileDrawing {
 public:
  void Add(TMetafileOp op);
  void Draw(platform::TBitmap32& bitmap, float left, float top) const;
  const std::vector<TMetafileOp>& Ops() const { return FOps; }
  size_t PointCount() const { return FPointCount; }

 private:
  std::vector<TMetafileOp> FOps;
  size_t FPointCount = 0;
};

}  // namespace engine
