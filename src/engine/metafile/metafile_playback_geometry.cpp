// Playback of the drawing records: the mapping to destination pixels, figures, paths and strokes.
#include "engine/metafile/metafile_playback.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/polygon_offsetter.h"

namespace engine {

namespace {

using platform::TArrayOfArrayOfFloatPoint;
using platform::TArrayOfFloatPoint;
using platform::TColor32;
using platform::TFloatPoint;

// Millimetres per logical unit of a fixed mapping mode; 0 for the others.
double MillimetresPerUnit(uint32_t mode) {
  switch (mode) {
    case mmLoMetric:
      return 0.1;
    case mmHiMetric:
      return 0.01;
    case mmLoEnglish:
      return 0.254;
    case mmHiEnglish:
      return 0.0254;
    case mmTwips:
      // An inch of 25.4 mm holds 1440 twips.
      return 25.4 / 1440;
    default:
      return 0;
  }
}

}  // namespace

// Logical units to destination pixels: world, window to viewport, frame to destination. The
// fixed modes measure in physical units with y pointing up and use only the origins.
TXform TMetafilePlayback::Mapping() const {
  // Modes that neither branch below handles keep one pixel per logical unit.
  double sx = 1, sy = 1;
  if (const double mm = MillimetresPerUnit(FDc.MapMode); mm > 0) {
    sx = mm * FPlayer.FPixelsPerMmX;
    sy = -mm * FPlayer.FPixelsPerMmY;
  } else if (FDc.MapMode == mmIsotropic || FDc.MapMode == mmAnisotropic) {
    // A window extent of 0 would divide by zero, so that axis falls back to a scale of 1.
    sx = FDc.WinExtX != 0 ? FDc.VpExtX / FDc.WinExtX : 1;
    sy = FDc.WinExtY != 0 ? FDc.VpExtY / FDc.WinExtY : 1;
    if (FDc.MapMode == mmIsotropic) {
      // Both axes take the smaller scale but keep their own direction: 2 and -3 become 2 and -2.
      const double m = std::min(std::abs(sx), std::abs(sy));
      sx = std::copysign(m, sx);
      sy = std::copysign(m, sy);
    }
  }
  // The offsets make the window origin land on the viewport origin. With sx 2, window origin 10
  // and viewport origin 5, the offset is -15, and x = 10 maps to 5.
  const TXform page{sx, 0, 0, sy, FDc.VpOrgX - FDc.WinOrgX * sx, FDc.VpOrgY - FDc.WinOrgY * sy};
  const TXform dest{
      FScaleX, 0, 0, FScaleY, -FPlayer.FFrameLeft * FScaleX, -FPlayer.FFrameTop * FScaleY};
  // The order matters: the world transform acts on logical units, before the page scales them. The
  // result is built from FDc on each call, so a changed mode, origin or transform applies from the
  // next point on.
  return FDc.World.Then(page).Then(dest);
}

// Far-off points are pulled in to where float pixels stay exact enough for the filler.
TFloatPoint TMetafilePlayback::ToDest(double x, double y) const {
  // At this size neighbouring floats are 1/128 pixel apart. Each axis is clamped by itself, so a
  // line to a far-off point can change its slope.
  constexpr double kFar = 1e5;
  const TXform m = Mapping();
  return {static_cast<float>(std::clamp(x * m.M11 + y * m.M21 + m.Dx, -kFar, kFar)),
          static_cast<float>(std::clamp(x * m.M12 + y * m.M22 + m.Dy, -kFar, kFar))};
}

// Region records measure in pixels of the reference device.
TFloatPoint TMetafilePlayback::DeviceToDest(double x, double y) const {
  // Neither the world transform nor the window and viewport take part; only the frame's corner and
  // the destination scale do.
  return {static_cast<float>((x - FPlayer.FFrameLeft) * FScaleX),
          static_cast<float>((y - FPlayer.FFrameTop) * FScaleY)};
}

TColor32 TMetafilePlayback::FillColor(uint32_t colorRef) const {
  // The top byte is dropped before the comparison, so flags in it do not hide the marked colour.
  // Text and background colours come through here too and are remapped alike.
  const uint32_t c = colorRef & 0xFFFFFF;
  return c == kRemapBrush ? FRemap.Brush : platform::Color32FromColor(c);
}

double TMetafilePlayback::LineScale() const {
  const TXform m = Mapping();
  // The root of the determinant is the geometric mean of the two scales: 2 across and 8 down give
  // 4. Turning and flipping leave it unchanged, and a pen gets one width for every direction.
  return std::sqrt(std::abs(m.M11 * m.M22 - m.M12 * m.M21));
}

void TMetafilePlayback::AddBezier(TArrayOfFloatPoint& out, TFloatPoint p1, TFloatPoint p2,
                                  TFloatPoint p3) const {
  // The curve starts at the last point of out, so the caller must have put one there.
  const TFloatPoint p0 = out.back();
  const double length = std::hypot(p1.X - p0.X, p1.Y - p0.Y) +
                        std::hypot(p2.X - p1.X, p2.Y - p1.Y) + std::hypot(p3.X - p2.X, p3.Y - p2.Y);
  // The control polygon is never shorter than the curve, so steps are at most about 2 pixels long
  // until the cap: a length of 50 gives 25 steps, and from 128 on it stays at 64. The clamping in
  // ToDest keeps the length within the range of int.
  const int steps = std::clamp(static_cast<int>(std::ceil(length / 2)), 1, 64);
  if (out.size() + steps > TMetafilePlayer::kMaxPoints) InvalidMetafile("too many points");
  // Step 0 is left out because p0 is already in out. The last step has t = 1 and gives p3 itself,
  // so the next curve starts exactly there.
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps, u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back(
        {a * p0.X + b * p1.X + c * p2.X + d * p3.X, a * p0.Y + b * p1.Y + c * p2.Y + d * p3.Y});
  }
}

TArrayOfFloatPoint TMetafilePlayback::Ellipse(double l, double t, double r, double b) const {
  // Corners as large as the rectangle leave no straight edges. Reversed coordinates give negative
  // sizes here, which RoundRect takes by absolute value.
  return RoundRect(l, t, r, b, r - l, b - t);
}

// A rectangle whose corners are quarters of a cw x ch ellipse; the whole ellipse when they
// span the rectangle.
TArrayOfFloatPoint TMetafilePlayback::RoundRect(double l, double t, double r, double b, double cw,
                                                double ch) const {
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // Halving turns the corner's diameters into radii, limited to half the rectangle: at 100 units
  // wide, a cw of 30 gives 15 and one of 300 gives 50.
  const double rx = std::min(std::abs(cw), r - l) / 2, ry = std::min(std::abs(ch), b - t) / 2;
  const TFloatPoint a = ToDest(l, t), c = ToDest(r, b);
  const double size = std::hypot(c.X - a.X, c.Y - a.Y);
  // One step per 8 pixels of the mapped diagonal: 200 pixels give 25 steps a quarter.
  const int perQuarter = std::clamp(static_cast<int>(std::ceil(size / 8)), 2, 64);
  // The centres follow the growing angle with y down: right bottom, left bottom, left top, right
  // top. Each quarter starts at the angle where the last one ended but around the next centre, so
  // the straight edges arise from joining the two points.
  const double centres[4][2] = {
      {r - rx, b - ry}, {l + rx, b - ry}, {l + rx, t + ry}, {r - rx, t + ry}};
  TArrayOfFloatPoint points;
  for (int q = 0; q < 4; ++q)
    for (int i = 0; i <= perQuarter; ++i) {
      const double angle = (q + static_cast<double>(i) / perQuarter) * M_PI / 2;
      points.push_back(
          ToDest(centres[q][0] + rx * std::cos(angle), centres[q][1] + ry * std::sin(angle)));
    }
  return points;
}

void TMetafilePlayback::PlayShape(const TEmfRecord& r) {
  const double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  TArrayOfFloatPoint points;
  if (r.Type() == emrEllipse)
    points = Ellipse(l, t, rr, b);
  else if (r.Type() == emrRoundRect)
    points = RoundRect(l, t, rr, b, r.I32(24), r.I32(28));
  else
    points = {ToDest(l, t), ToDest(rr, t), ToDest(rr, b), ToDest(l, b)};
  // Inside a path nothing is painted yet; the figure waits for DrawPath or SelectClipPath.
  if (FInPath) {
    FPath.push_back({std::move(points), true});
    return;
  }
  FillAndStroke({std::move(points)}, true, true);
}

// Counter-clockwise on the page from the start radial to the end radial; the same radial twice
// is the whole ellipse.
void TMetafilePlayback::PlayArc(const TEmfRecord& r) {
  double l = r.I32(8), t = r.I32(12), rr = r.I32(16), b = r.I32(20);
  if (l > rr) std::swap(l, rr);
  if (t > b) std::swap(t, b);
  const double cx = (l + rr) / 2, cy = (t + b) / 2, rx = (rr - l) / 2, ry = (b - t) / 2;
  const auto angle = [&](double x, double y) {
    // Dividing by the radii turns the ellipse into a circle, and negating y makes angles grow
    // counter-clockwise. With radii 20 and 10, a radial through 20 right and 10 up is at 45
    // degrees. The tiny minimum prevents a division by zero for a flat box.
    return std::atan2(-(y - cy) / std::max(ry, 1e-9), (x - cx) / std::max(rx, 1e-9));
  };
  const double start = angle(r.I32(24), r.I32(28));
  // The loop below makes the sweep positive: from 90 to 0 degrees is -90, which becomes 270, and
  // equal radials give 0, which becomes 360.
  double sweep = angle(r.I32(32), r.I32(36)) - start;
  while (sweep <= 0) sweep += 2 * M_PI;
  const TFloatPoint a = ToDest(l, t), c = ToDest(rr, b);
  const double size = std::hypot(c.X - a.X, c.Y - a.Y);
  // The steps grow with both size and sweep: a diagonal of 160 pixels and a full turn give 63.
  const int steps = std::clamp(static_cast<int>(std::ceil(size * sweep / 16)), 2, 256);
  TArrayOfFloatPoint points;
  if (r.Type() == emrArcTo) points.push_back(ToDest(FDc.CurX, FDc.CurY));
  double x = 0, y = 0;
  for (int i = 0; i <= steps; ++i) {
    const double at = start + sweep * i / steps;
    x = cx + rx * std::cos(at), y = cy - ry * std::sin(at);
    points.push_back(ToDest(x, y));
  }
  // The centre comes after the arc, so closing the figure adds the second radius. A chord closes
  // straight from the arc's end to its start.
  if (r.Type() == emrPie) points.push_back(ToDest(cx, cy));
  const bool closed = r.Type() == emrChord || r.Type() == emrPie;
  if (r.Type() == emrArcTo) {
    FDc.CurX = x, FDc.CurY = y;
    if (FInPath) {
      TFigure& figure = OpenFigure();
      figure.Points.insert(figure.Points.end(), points.begin() + 1, points.end());
      return;
    }
  }
  if (FInPath) {
    FPath.push_back({std::move(points), closed});
    return;
  }
  if (closed)
    FillAndStroke({std::move(points)}, true, true);
  else
    Stroke({std::move(points)}, false);
}

void TMetafilePlayback::PlayPoly(const TEmfRecord& r, bool small) {
  const uint32_t count = r.U32(24);
  const size_t pointSize = small ? 4 : 8;
  // This is checked before the vector is allocated, and by division so that a huge count cannot
  // overflow. A record of 44 bytes has 16 for points: four small ones or two large ones.
  if (count > (r.Size() - 28) / pointSize) InvalidMetafile("point count");
  std::vector<std::pair<double, double>> points(count);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 28 + i * pointSize;
    points[i] = small ? std::pair<double, double>{r.I16(at), r.I16(at + 2)}
                      : std::pair<double, double>{r.I32(at), r.I32(at + 4)};
  }
  // This relies on the 16-bit record types being numbered in the same order as the 32-bit ones.
  const uint32_t type = small ? r.Type() - emrPolyBezier16 + emrPolyBezier : r.Type();
  if (type == emrPolylineTo || type == emrPolyBezierTo) {
    if (type == emrPolylineTo) {
      // LineTo moves the current position each time, and outside a path it strokes every segment
      // by itself.
      for (const auto& [x, y] : points) LineTo(x, y);
      return;
    }
    if (count % 3 != 0) InvalidMetafile("bezier point count");
    TFigure& figure = OpenFigure();
    // Outside a path the figure is only scratch space in FPath. It gets its starting point here
    // and is cleared again after the stroke.
    if (!FInPath) figure.Points = {ToDest(FDc.CurX, FDc.CurY)};
    for (uint32_t i = 0; i < count; i += 3)
      AddBezier(figure.Points, ToDest(points[i].first, points[i].second),
                ToDest(points[i + 1].first, points[i + 1].second),
                ToDest(points[i + 2].first, points[i + 2].second));
    // The position is kept in logical units and moves only after the curves have used the old one.
    // An empty record leaves it alone.
    if (count) FDc.CurX = points[count - 1].first, FDc.CurY = points[count - 1].second;
    if (!FInPath) {
      Stroke({std::move(figure.Points)}, false);
      FPath.clear();
    }
    return;
  }
  if (count == 0) return;
  TArrayOfFloatPoint out{ToDest(points[0].first, points[0].second)};
  if (type == emrPolyBezier) {
    // One starting point and then three points per curve: 1, 4, 7 and so on.
    if ((count - 1) % 3 != 0) InvalidMetafile("bezier point count");
    for (uint32_t i = 1; i < count; i += 3)
      AddBezier(out, ToDest(points[i].first, points[i].second),
                ToDest(points[i + 1].first, points[i + 1].second),
                ToDest(points[i + 2].first, points[i + 2].second));
  } else {
    for (uint32_t i = 1; i < count; ++i) out.push_back(ToDest(points[i].first, points[i].second));
  }
  const bool closed = type == emrPolygon;
  if (FInPath) {
    FPath.push_back({std::move(out), closed});
    return;
  }
  if (closed)
    FillAndStroke({std::move(out)}, true, true);
  else
    Stroke({std::move(out)}, false);
}

void TMetafilePlayback::PlayPolyPoly(const TEmfRecord& r, bool small) {
  const uint32_t polys = r.U32(24), total = r.U32(28);
  const size_t pointSize = small ? 4 : 8;
  const size_t room = r.Size() - 32;
  // The first test keeps polys * 4 within room, so the subtraction in the second cannot wrap. Two
  // polygons with seven small points in all need 8 + 28 bytes after the first 32.
  if (polys > room / 4 || total > (room - polys * 4) / pointSize) InvalidMetafile("point count");
  const size_t base = 32 + size_t{polys} * 4;
  TArrayOfArrayOfFloatPoint contours(polys);
  size_t next = 0;
  for (uint32_t p = 0; p < polys; ++p) {
    const uint32_t n = r.U32(32 + p * 4);
    // The counts may not add up to more than total. Since next never passes total, the unsigned
    // difference stays valid.
    if (n > total - next) InvalidMetafile("point count");
    for (uint32_t i = 0; i < n; ++i, ++next) {
      const size_t at = base + next * pointSize;
      contours[p].push_back(small ? ToDest(r.I16(at), r.I16(at + 2))
                                  : ToDest(r.I32(at), r.I32(at + 4)));
    }
  }
  const bool closed = r.Type() == emrPolyPolygon || r.Type() == emrPolyPolygon16;
  if (FInPath) {
    for (auto& contour : contours) FPath.push_back({std::move(contour), closed});
    return;
  }
  if (closed)
    FillAndStroke(contours, true, true);
  else
    Stroke(std::move(contours), false);
}

TFigure& TMetafilePlayback::OpenFigure() {
  if (!FInPath) {
    // Any earlier figures are replaced by a single empty one, which the caller must start and
    // later clear.
    FPath.assign(1, {});
    return FPath.back();
  }
  // After a closed figure, or at the start of a path, drawing goes on from the current position in
  // a new figure. The reference returned points into FPath and does not outlast the next figure
  // added.
  if (FPath.empty() || FPath.back().Closed) FPath.push_back({{ToDest(FDc.CurX, FDc.CurY)}, false});
  return FPath.back();
}

void TMetafilePlayback::MoveTo(double x, double y) {
  FDc.CurX = x, FDc.CurY = y;
  // Each move starts a new figure; if nothing follows, DrawPath and SelectClipPath skip its single
  // point.
  if (FInPath) FPath.push_back({{ToDest(x, y)}, false});
}

void TMetafilePlayback::LineTo(double x, double y) {
  if (FInPath) {
    OpenFigure().Points.push_back(ToDest(x, y));
  } else {
    Stroke({{ToDest(FDc.CurX, FDc.CurY), ToDest(x, y)}}, false);
  }
  // The position is updated last because both branches start the line from the old one.
  FDc.CurX = x, FDc.CurY = y;
}

void TMetafilePlayback::Emit(TMetafileOp op) {
  op.Clip = FDc.Clip;
  size_t points = 0;
  for (const auto& contour : op.Contours) points += contour.size();
  // The limit covers the whole drawing, not one shape. The min keeps the unsigned subtraction from
  // wrapping.
  if (points >
      TMetafilePlayer::kMaxPoints - std::min(FDrawing.PointCount(), TMetafilePlayer::kMaxPoints))
    InvalidMetafile("too many points");
  AddOp(std::move(op));
}

void TMetafilePlayback::FillAndStroke(const TArrayOfArrayOfFloatPoint& contours, bool fill,
                                      bool stroke) {
  if (fill && !FDc.Brush.Null) {
    TMetafileOp op;
    // The contours are copied because the stroke still needs them. The fill is emitted first, so
    // the outline lies over it.
    op.Contours = contours;
    op.Color = FillColor(FDc.Brush.Color);
    op.FillMode = FDc.FillMode;
    Emit(std::move(op));
  }
  if (stroke) Stroke(contours, true);
}

void TMetafilePlayback::Stroke(const TArrayOfArrayOfFloatPoint& contours, bool closed) {
  if (FDc.Pen.Null) return;
  const uint32_t c = FDc.Pen.Color & 0xFFFFFF;
  // Width 0 is the one-pixel cosmetic pen.
  const float width = static_cast<float>(std::max(1.0, FDc.Pen.Width * LineScale()));
  TMetafileOp op;
  // The contours are already in destination pixels, hence the scaled width. The line runs along
  // the middle of the stroke, so it grows by half on each side: a pen of 3 units at scale 2 is 6
  // pixels wide and grows by 3.
  op.Contours = platform::Grow(platform::BuildOutline(contours, closed), width / 2, 0.5f);
  op.Color = c == 0 ? FRemap.Pen : platform::Color32FromColor(c);
  // A stroke that crosses itself stays solid under the winding rule; even-odd would leave holes.
  op.FillMode = platform::pfWinding;
  Emit(std::move(op));
}

void TMetafilePlayback::DrawPath(bool fill, bool stroke) {
  FInPath = false;
  // Stroke closes either all of its contours or none, so the two kinds are collected apart. When
  // filling, open stays empty and the outline is closed as well.
  TArrayOfArrayOfFloatPoint closed, open;
  for (TFigure& figure : FPath) {
    if (figure.Points.size() < 2) continue;
    // Filling closes every figure.
    if (fill || figure.Closed)
      closed.push_back(figure.Points);
    else
      open.push_back(std::move(figure.Points));
  }
  FPath.clear();
  // All closed figures go into one fill, so that the fill mode can cut one out of another.
  if (!closed.empty()) FillAndStroke(closed, fill, stroke);
  if (stroke && !open.empty()) Stroke(std::move(open), false);
}

}  // namespace engine
