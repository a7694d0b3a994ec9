/*
 * Stores a picture as a list of fills, images and raster operations and replays it onto a bitmap
 * at a given offset. Add takes over an op and widens the drawing's bounds; Draw walks the ops in
 * the order they were added, since later ones paint over earlier ones. For each op Draw narrows
 * the target area by the op's clip, prepares a coverage mask if the clip is not a plain rectangle,
 * and hands over to DrawImage, DrawRaster or, after MoveContours, DrawFill.
 */
#include "engine/metafile/metafile_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/blend.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace engine {

namespace {

using platform::TArrayOfArrayOfFloatPoint;
using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;

// Edges are floats because contours are cut at fractional positions.
struct TBox {
  float Left, Top, Right, Bottom;
};

TBox Around(const platform::TRect& r, float margin) {
  return {r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}

// One Sutherland-Hodgman pass: keeps the side of the line where inside() holds.
template <typename Inside, typename Cross>
TArrayOfFloatPoint ClipPass(const TArrayOfFloatPoint& in, Inside inside, Cross cross) {
  // Walks the closed contour edge by edge, the last point joining the first. A point inside is
  // kept, and an edge whose ends lie on different sides adds its crossing point. An empty input
  // never reaches the modulo, and a contour wholly outside comes back empty.
  TArrayOfFloatPoint out;
  for (size_t i = 0; i < in.size(); ++i) {
    const TFloatPoint a = in[i], b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

// Called only for edges with ends on opposite sides of x, so the divisor is not zero. From (-10,
// 0) to (10, 20) with x = 0 the result is (0, 0 + 20 * 10 / 20) = (0, 10).
TFloatPoint AtX(TFloatPoint a, TFloatPoint b, float x) {
  return {x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
}

TFloatPoint AtY(TFloatPoint a, TFloatPoint b, float y) {
  return {a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
}

// The part of a closed contour inside the box; what lies outside does not change the fill
// inside it under either fill rule.
TArrayOfFloatPoint ClipPolygon(TArrayOfFloatPoint p, const TBox& box) {
  // Each pass cuts against one side and feeds the next, so after four passes the points lie within
  // the whole box.
  p = ClipPass(
      p, [&](TFloatPoint q) { return q.X >= box.Left; },
      [&](TFloatPoint a, TFloatPoint b) { return AtX(a, b, box.Left); });
  p = ClipPass(
      p, [&](TFloatPoint q) { return q.X <= box.Right; },
      [&](TFloatPoint a, TFloatPoint b) { return AtX(a, b, box.Right); });
  p = ClipPass(
      p, [&](TFloatPoint q) { return q.Y >= box.Top; },
      [&](TFloatPoint a, TFloatPoint b) { return AtY(a, b, box.Top); });
  return ClipPass(
      p, [&](TFloatPoint q) { return q.Y <= box.Bottom; },
      [&](TFloatPoint a, TFloatPoint b) { return AtY(a, b, box.Bottom); });
}

bool Within(const TArrayOfFloatPoint& contour, float dx, float dy, const TBox& box) {
  for (const TFloatPoint& p : contour) {
    const float x = p.X + dx, y = p.Y + dy;
    // Phrased as a negation so that a NaN coordinate counts as outside.
    if (!(x >= box.Left && x <= box.Right && y >= box.Top && y <= box.Bottom)) return false;
  }
  return true;
}

// Narrows the bitmap's clip rectangle for one op.
class TClipScope {
 public:
  // The old rectangle is saved before the body replaces it, and the destructor puts it back even
  // when drawing throws.
  TClipScope(platform::TBitmap32& bitmap, const platform::TRect& rect)
      : FBitmap(bitmap), FSaved(bitmap.ClipRect()) {
    FBitmap.SetClipRect(rect);
  }
  ~TClipScope() { FBitmap.SetClipRect(FSaved); }
  TClipScope(const TClipScope&) = delete;
  TClipScope& operator=(const TClipScope&) = delete;

 private:
  platform::TBitmap32& FBitmap;
  const platform::TRect FSaved;
};

}  // namespace

void TMetafileDrawing::Add(TMetafileOp op) {
  // Images and rasters are bounded by their rectangle; only fills need a walk over their points.
  platform::TRect bounds = op.ImageRect;
  if (!op.Image && !op.Raster) {
    float l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
    for (const auto& contour : op.Contours) {
      FPointCount += contour.size();
      for (const TFloatPoint& p : contour) {
        l = std::min(l, p.X), t = std::min(t, p.Y);
        r = std::max(r, p.X), b = std::max(b, p.Y);
      }
    }
    // A pixel more for anti-aliased edges; wide strokes may reach far out.
    auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -5e8f, 5e8f)); };
    bounds = l <= r && t <= b ? platform::TRect{pixel(std::floor(l)) - 1, pixel(std::floor(t)) - 1,
                                                pixel(std::ceil(r)) + 1, pixel(std::ceil(b)) + 1}
                              : platform::TRect{};
  }
  // Pixels outside the clip are never painted, so they need not count towards the drawing's
  // bounds.
  if (op.Clip) bounds = platform::IntersectRect(bounds, op.Clip->Bounds());
  FBounds = platform::UnionRect(FBounds, bounds);
  // A raster op computes its result from the pixel already there, as DrawRaster shows. One such op
  // marks the whole drawing for good.
  FNeedsDestination = FNeedsDestination || op.Raster;
  FOps.push_back(std::move(op));
}

// The mask of the clip used last, over the part of the bitmap it can reach.
struct TMetafileDrawing::TClipMask {
  // Serves as the key of this one-entry cache. The address is enough, because the ops keep their
  // clips alive throughout Draw.
  const TMetafileClip* Clip = nullptr;
  platform::TRect Area;
  std::vector<uint8_t> Mask;

  // Takes destination coordinates, which must lie in Area. With Area starting at (10, 20) and 50
  // wide, pixel (12, 21) is byte 1 * 50 + 2 = 52.
  const uint8_t* Row(int x, int y) const {
    return Mask.data() + static_cast<size_t>(y - Area.Top) * static_cast<size_t>(Area.Width()) +
           static_cast<size_t>(x - Area.Left);
  }
};

// Contours are cut to the part being drawn first, so that what lies off it costs nothing; the
// buffers of one op are reused by the next.
void TMetafileDrawing::MoveContours(const TMetafileOp& op, float left, float top,
                                    const platform::TRect& area, TArrayOfArrayOfFloatPoint& moved) {
  // The margin of one pixel puts the edges that cutting creates outside the drawn area, where they
  // leave no visible anti-aliased line.
  const TBox box = Around(area, 1);
  size_t count = 0;
  for (const auto& contour : op.Contours) count += contour.empty() ? 0 : 1;
  // Sized to the non-empty contours; the ones that survive from the previous op keep their memory.
  moved.resize(count);
  size_t next = 0;
  for (const auto& contour : op.Contours) {
    if (contour.empty()) continue;
    TArrayOfFloatPoint& out = moved[next++];
    // The common case: a contour wholly inside is only shifted, without a temporary copy or four
    // cutting passes.
    if (Within(contour, left, top, box)) {
      out.resize(contour.size());
      for (size_t i = 0; i < contour.size(); ++i)
        out[i] = {contour[i].X + left, contour[i].Y + top};
      continue;
    }
    TArrayOfFloatPoint shifted(contour);
    for (auto& p : shifted) p = {p.X + left, p.Y + top};
    out = ClipPolygon(std::move(shifted), box);
  }
}

void TMetafileDrawing::DrawFill(platform::TBitmap32& bitmap, const TMetafileOp& op,
                                const TArrayOfArrayOfFloatPoint& moved, const platform::TRect& area,
                                const TClipMask* mask) {
  // A rectangular clip needs no mask, as the bitmap's own clip rectangle does the work.
  if (!mask) {
    const TClipScope scope(bitmap, area);
    platform::PolyPolygonFS(bitmap, moved, op.Color, op.FillMode);
    return;
  }
  std::vector<uint8_t> scaled;
  // Rasterising is limited to area, the same part the mask was made for, so Row stays inside the
  // mask. Coverage is multiplied by the mask: 128 under 128 becomes 64.
  platform::RasterizePolyPolygon(
      moved, op.FillMode, area, [&](int x, int y, int count, const uint8_t* coverage) {
        scaled.resize(static_cast<size_t>(count));
        const uint8_t* inside = mask->Row(x, y);
        for (int i = 0; i < count; ++i)
          scaled[static_cast<size_t>(i)] =
              static_cast<uint8_t>(platform::Div255(coverage[i] * inside[i]));
        platform::BlendCoverageRun(bitmap, x, y, count, scaled.data(), op.Color);
      });
}

// Pictures are pixel-aligned, as the device draws them; under a mask the stretched part is
// faded by it before it is blended.
void TMetafileDrawing::DrawImage(platform::TBitmap32& bitmap, const TMetafileOp& op, int dx, int dy,
                                 const platform::TRect& area, const TClipMask* mask) {
  static const platform::TLinearResampler linear;
  const platform::TRect dest = platform::OffsetRect(op.ImageRect, dx, dy);
  if (!mask) {
    platform::StretchTransfer(bitmap, dest, area, *op.Image, op.Image->BoundsRect(), linear,
                              platform::dmBlend);
    return;
  }
  const platform::TRect part = platform::IntersectRect(dest, area);
  if (part.IsEmpty()) return;
  // A transparent scratch bitmap of just the visible part, so the mask can change its alpha before
  // anything reaches the destination.
  platform::TBitmap32 piece(part.Width(), part.Height());
  piece.Clear(0);
  // The whole destination rectangle is shifted, not cut, so the part shown is scaled exactly as in
  // the unmasked case. The opaque mode copies the picture's alpha unblended, leaving blending to
  // the last step.
  platform::StretchTransfer(piece, platform::OffsetRect(dest, -part.Left, -part.Top),
                            piece.BoundsRect(), *op.Image, op.Image->BoundsRect(), linear,
                            platform::dmOpaque);
  for (int y = 0; y < piece.Height(); ++y) {
    platform::TColor32* row = piece.ScanLine(y);
    const uint8_t* inside = mask->Row(part.Left, part.Top + y);
    // Alpha 200 under mask value 128 becomes 100, so the picture fades where the clip covers a
    // pixel only partly.
    for (int x = 0; x < piece.Width(); ++x)
      row[x] = platform::SetAlpha(
          row[x],
          static_cast<uint8_t>(platform::Div255(platform::AlphaComponent(row[x]) * inside[x])));
  }
  platform::BlockTransfer(bitmap, part.Left, part.Top, part, piece, piece.BoundsRect(),
                          platform::dmBlend);
}

// Each destination pixel takes the raster pixel nearest to it, as the device stretches for
// raster operations.
void TMetafileDrawing::DrawRaster(platform::TBitmap32& bitmap, const TMetafileOp& op, int dx,
                                  int dy, const platform::TRect& area, const TClipMask* mask) {
  const TMetafileRaster& raster = *op.Raster;
  const platform::TRect dest = platform::OffsetRect(op.ImageRect, dx, dy);
  const platform::TRect part = platform::IntersectRect(dest, area);
  // Maps the centre of a destination pixel to a source index in whole numbers. Shrinking 6 pixels
  // to 2 gives 1 * 6 / 4 = 1 and 3 * 6 / 4 = 4. As offset is below length, the result stays below
  // size; 64 bits keep the product from overflowing.
  const auto source = [](int offset, int length, int size) {
    return static_cast<int>((int64_t{2 * offset + 1} * size) / (2 * int64_t{length}));
  };
  // Pixels are written straight through ScanLine, past the bitmap's clip rectangle, so the
  // intersection with area is what confines them.
  for (int y = part.Top; y < part.Bottom; ++y) {
    const int sy = source(y - dest.Top, dest.Height(), raster.Height());
    platform::TColor32* row = bitmap.ScanLine(y);
    for (int x = part.Left; x < part.Right; ++x) {
      const uint32_t inside = mask ? *mask->Row(x, y) : 255;
      if (inside == 0) continue;
      const platform::TColor32 result =
          raster.Over(source(x - dest.Left, dest.Width(), raster.Width()), sy, row[x]);
      // Partial coverage mixes the result with the old pixel; full coverage stores it unchanged.
      row[x] = inside == 255 ? result : platform::CombineReg(result, row[x], inside);
    }
  }
}

void TMetafileDrawing::Draw(platform::TBitmap32& bitmap, float left, float top) const {
  // Read once before any op, as DrawFill changes the clip rectangle for a while. With it and the
  // offset fixed, the same clip gives the same area for each op.
  const platform::TRect visible = bitmap.ClipRect();
  // Clipping regions and pictures sit on whole pixels.
  const int dx = static_cast<int>(std::lround(left)), dy = static_cast<int>(std::lround(top));
  TArrayOfArrayOfFloatPoint moved;
  TClipMask mask;
  for (const TMetafileOp& op : FOps) {
    const TMetafileClip* clip = op.Clip.get();
    platform::TRect area = visible;
    if (clip) {
      // Only clips and pictures use the rounded offset: at left = 10.6 they move by 11, while
      // fills move by 10.6.
      area = platform::IntersectRect(
          area, platform::OffsetRect(clip->Rect() ? *clip->Rect() : clip->Bounds(), dx, dy));
      if (area.IsEmpty()) continue;
    }
    const bool masked = clip && !clip->Rect();
    // Neighbouring ops often share a clip, so the mask is rebuilt only when the clip changes; ops
    // without a mask in between leave it valid.
    if (masked && mask.Clip != clip) {
      mask.Clip = clip;
      mask.Area = area;
      // The clip's geometry is in the drawing's own coordinates, so the area is shifted back for
      // rasterising, while mask.Area stays in destination pixels for Row.
      clip->Rasterize(platform::OffsetRect(area, -dx, -dy), mask.Mask);
    }
    if (op.Image) {
      DrawImage(bitmap, op, dx, dy, area, masked ? &mask : nullptr);
      continue;
    }
    if (op.Raster) {
      DrawRaster(bitmap, op, dx, dy, area, masked ? &mask : nullptr);
      continue;
    }
    MoveContours(op, left, top, area, moved);
    DrawFill(bitmap, op, moved, area, masked ? &mask : nullptr);
  }
}

}  // namespace engine
