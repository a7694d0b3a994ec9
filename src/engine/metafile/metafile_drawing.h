#pragma once

#include <memory>
#include <vector>

#include "engine/metafile/metafile_clip.h"
#include "engine/metafile/metafile_raster.h"
#include "platform/bitmap32.h"
#include "platform/polygon_filler.h"

namespace engine {

// One set of contours filled in one colour, in device pixels (strokes come as their outlines),
// or, with Image, a picture stretched over ImageRect, or, with Raster, raster operations on the
// pixels under ImageRect; each inside Clip when there is one.
struct TMetafileOp {
  platform::TArrayOfArrayOfFloatPoint Contours;
  platform::TColor32 Color = 0;
  platform::TPolyFillMode FillMode = platform::pfAlternate;
  std::shared_ptr<const platform::TBitmap32> Image;
  platform::TRect ImageRect;
  std::shared_ptr<const TMetafileRaster> Raster;
  std::shared_ptr<const TMetafileClip> Clip;
};

// A metafile flattened for one destination size: polygons and pictures in pixels relative to
// the destination's top-left corner, drawn at any offset.
class TMetafileDrawing {
 public:
  void Add(TMetafileOp op);
  void Draw(platform::TBitmap32& bitmap, float left, float top) const;
  const std::vector<TMetafileOp>& Ops() const { return FOps; }
  size_t PointCount() const { return FPointCount; }
  // The pixels any op can reach (relative to the destination's top-left corner).
  const platform::TRect& Bounds() const { return FBounds; }
  // Some op works on the pixels below it (a raster operation that is no picture): drawn into
  // a layer of its own it would miss them.
  bool NeedsDestination() const { return FNeedsDestination; }

 private:
  struct TClipMask;
  static void MoveContours(const TMetafileOp& op, float left, float top,
                           const platform::TRect& area, platform::TArrayOfArrayOfFloatPoint& moved);
  static void DrawFill(platform::TBitmap32& bitmap, const TMetafileOp& op,
                       const platform::TArrayOfArrayOfFloatPoint& moved,
                       const platform::TRect& area, const TClipMask* mask);
  static void DrawImage(platform::TBitmap32& bitmap, const TMetafileOp& op, int dx, int dy,
                        const platform::TRect& area, const TClipMask* mask);
  static void DrawRaster(platform::TBitmap32& bitmap, const TMetafileOp& op, int dx, int dy,
                         const platform::TRect& area, const TClipMask* mask);

  std::vector<TMetafileOp> FOps;
  size_t FPointCount = 0;
  platform::TRect FBounds;
  bool FNeedsDestination = false;
};

}  // namespace engine
