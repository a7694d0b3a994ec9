#include "engine/metafile_drawing.h"

namespace engine {

namespace {

using platform::TArrayOfArrayOfFloatPoint;
using platform::TArrayOfFloatPoint;
using platform::TFloatPoint;

struct TBox {
  float Left, Top, Right, Bottom;
};

TBox Around(const platform::TRect& r, float margin) {
  return {r.Left - margin, r.Top - margin, r.Right + margin, r.Bottom + margin};
}

// One Sutherland-Hodgman pass: keeps the side of the line where inside() holds.
template <typename Inside, typename Cross>
TArrayOfFloatPoint ClipPass(const TArrayOfFloatPoint& in, Inside inside, Cross cross) {
  TArrayOfFloatPoint out;
  for (size_t i = 0; i < in.size(); ++i) {
    const TFloatPoint a = in[i], b = in[(i + 1) % in.size()];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(cross(a, b));
  }
  return out;
}

TFloatPoint AtX(TFloatPoint a, TFloatPoint b, float x) {
  return {x, a.Y + (b.Y - a.Y) * (x - a.X) / (b.X - a.X)};
}

TFloatPoint AtY(TFloatPoint a, TFloatPoint b, float y) {
  return {a.X + (b.X - a.X) * (y - a.Y) / (b.Y - a.Y), y};
}

// The part of a closed contour inside the box; what lies outside does not change the fill
// inside it under either fill rule.
TArrayOfFloatPoint ClipPolygon(TArrayOfFloatPoint p, const TBox& box) {
  p = ClipPass(p, [&](TFloatPoint q) { return q.X >= box.Left; },
               [&](TFloatPoint a, TFloatPoint b) { return AtX(a, b, box.Left); });
  p = ClipPass(p, [&](TFloatPoint q) { return q.X <= box.Right; },
               [&](TFloatPoint a, TFloatPoint b) { return AtX(a, b, box.Right); });
  p = ClipPass(p, [&](TFloatPoint q) { return q.Y >= box.Top; },
               [&](TFloatPoint a, TFloatPoint b) { return AtY(a, b, box.Top); });
  return ClipPass(p, [&](TFloatPoint q) { return q.Y <= box.Bottom; },
                  [&](TFloatPoint a, TFloatPoint b) { return AtY(a, b, box.Bottom); });
}

}  // namespace

void TMetafileDrawing::Add(TMetafileOp op) {
  for (const auto& contour : op.Contours) FPointCount += contour.size();
  FOps.push_back(std::move(op));
}

// Contours are cut to the bitmap's clip first, so that what lies off the bitmap costs nothing.
void TMetafileDrawing::Draw(platform::TBitmap32& bitmap, float left, float top) const {
  const TBox box = Around(bitmap.ClipRect(), 1);
  TArrayOfArrayOfFloatPoint moved;
  for (const TMetafileOp& op : FOps) {
    moved.clear();
    for (const auto& contour : op.Contours) {
      if (contour.empty()) continue;
      TArrayOfFloatPoint shifted(contour);
      for (auto& p : shifted) p = {p.X + left, p.Y + top};
      moved.push_back(ClipPolygon(std::move(shifted), box));
    }
    platform::PolyPolygonFS(bitmap, moved, op.Color, op.FillMode);
  }
}

}  // namespace engine
