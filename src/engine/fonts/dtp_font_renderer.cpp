#include "engine/fonts/dtp_font_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/fonts/point_mapping.h"
#include "engine/fonts/text_piece_widths.h"
#include "engine/fonts/utf16_text.h"
#include "platform/delphi_math.h"

namespace engine {
namespace {

using platform::TFixedPoint;

constexpr double kFixedOne = 65536;

// The edge length the splitting goes by: exact along an axis, else the rounded distance.
int64_t EdgeLength(TFixedPoint a, TFixedPoint b) {
  const int64_t dx = int64_t{b.X} - a.X;
  const int64_t dy = int64_t{b.Y} - a.Y;
  if (dx == 0) return std::llabs(dy);
  if (dy == 0) return std::llabs(dx);
  return platform::DelphiRound(std::hypot(static_cast<double>(dx), static_cast<double>(dy)));
}

// Whether the edge a-b stays whole for pieces of segment without measuring it. The flattened
// curves of a glyph are made of edges far shorter than a piece: when both coordinate differences
// together stay under half a piece, so does the rounded distance.
bool ShortEdge(TFixedPoint a, TFixedPoint b, int64_t segment) {
  return 2 * (std::llabs(int64_t{b.X} - a.X) + std::llabs(int64_t{b.Y} - a.Y)) < segment;
}

// The first edge k (from point k - 1 to point k) from k on that is not short, n when none up to
// the last point is. Tested in blocks without a branch per edge, as most edges are short.
size_t FirstLongEdge(const TFixedPoint* points, size_t k, size_t n, int64_t segment) {
  constexpr size_t kBlock = 16;
  for (; k + kBlock <= n; k += kBlock) {
    bool any = false;
    for (size_t i = k; i < k + kBlock; ++i) any |= !ShortEdge(points[i - 1], points[i], segment);
    if (any) break;
  }
  while (k < n && ShortEdge(points[k - 1], points[k], segment)) ++k;
  return k;
}

// Into how many pieces the edge a-b is split.
int64_t EdgePieces(TFixedPoint a, TFixedPoint b, int64_t segment) {
  if (ShortEdge(a, b, segment)) return 1;
  const double length = static_cast<double>(EdgeLength(a, b));
  const int64_t pieces = platform::DelphiRound(length / static_cast<double>(segment));
  return std::clamp<int64_t>(pieces, 1, TdtpFontRenderer::kMaxPiecesPerEdge);
}

}  // namespace

// Where the current glyph goes: the glyph-to-target scale of 16.16 glyph units, the pen and the
// baseline in 16.16 target units, and the edge piece length (0: no splitting).
struct TdtpFontRenderer::TLayout {
  double Scale = 0;
  double Pen = 0;
  double Baseline = 0;
  int64_t Segment = 0;

  TFixedPoint Map(double x, double y) const {
    return {RoundSaturated(x * Scale + Pen), RoundSaturated(y * Scale + Baseline)};
  }
  // Whether every point of a glyph no farther than extent from its origin maps without saturating;
  // the margin covers the rounding of the bound itself.
  bool InRange(int64_t extent) const {
    constexpr double kLimit = std::numeric_limits<int32_t>::max() - 1;
    const double reach = static_cast<double>(extent) * std::abs(Scale);
    return reach + std::abs(Pen) < kLimit && reach + std::abs(Baseline) < kLimit;
  }
};

void TdtpFontRenderer::MeasureText(const std::string& text, double& width, double& height) {
  height = GetLineHeight();
  const std::u16string units = ToUtf16(text);
  width = TTextPieceWidths(*this, units).Width(0, units.size());
}

void TdtpFontRenderer::GetCharPositions(const std::string& text,
                                        std::span<platform::TFloatPoint> positions) {
  GetCharPositions(ToUtf16(text), positions);
}

void TdtpFontRenderer::GetCharPositions(std::u16string_view units,
                                        std::span<platform::TFloatPoint> positions) {
  if (positions.size() < units.size() + 1) {
    throw std::length_error("Too few caret positions for the text");
  }
  const double unit = FSize / 1000;
  double sum = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const TdtpGlyph& glyph = FFont->GetGlyph(GlyphCodeAt(units, i));
    if (FTrimToInk && i == 0 && glyph.OriginX() < 0) sum -= glyph.OriginX() * unit;
    positions[i].X = static_cast<float>(sum);
    sum += unit * (glyph.Advance() + FCharacterSpacing * 1000);
  }
  positions[units.size()].X = static_cast<float>(sum);
}

void TdtpFontRenderer::AddTextOutline(const std::string& text, platform::TPolygon32& polygon,
                                      double x, double y, double scale) {
  AddTextOutline(ToUtf16(text), polygon, x, y, scale);
}

void TdtpFontRenderer::AddTextOutline(std::u16string_view units, platform::TPolygon32& polygon,
                                      double x, double y, double scale) {
  const double s = scale * FSize / 1000;
  const double spacing = FCharacterSpacing * 1000;
  TLayout layout{s, x * kFixedOne, y * kFixedOne,
                 platform::DelphiRound(scale * FMaxSegmentLength * kFixedOne)};
  if (FPlacements) FPlacements->Clear();
  if (FTrimToInk && !units.empty()) {
    const TdtpGlyph& first = FFont->GetGlyph(GlyphCodeAt(units, 0));
    if (first.OriginX() < 0) layout.Pen -= first.OriginX() * s * kFixedOne;
  }
  const bool underline = FFont->Style() & fsUnderline;
  const bool strikeout = FFont->Style() & fsStrikeOut;
  int orientation = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const TdtpGlyph& glyph = FFont->GetGlyph(GlyphCodeAt(units, i));
    TdtpGlyphPlacement* placement = nullptr;
    if (FPlacements) {
      placement = &FPlacements->Add();
      placement->Left = RoundSaturated(layout.Pen);
      placement->InkRight = RoundSaturated(glyph.BlackBoxX() * s * kFixedOne + layout.Pen);
      placement->FirstContour = static_cast<int32_t>(polygon.ContourCount());
      placement->ContourCount = glyph.ContourCount();
    }
    if (const platform::TPolygon32* outline = glyph.Outline()) {
      AddOutline(*outline, layout, layout.InRange(glyph.Extent()), polygon);
    }
    const double bar_right = glyph.Advance() + spacing;
    if ((underline || strikeout) && orientation == 0) orientation = glyph.GetOrientation();
    if (underline) {
      AddBar(0, FFont->Descent() - 105, bar_right, FFont->Descent() - 30, orientation, layout,
             polygon);
      if (placement) ++placement->ContourCount;
    }
    if (strikeout) {
      const double middle = FFont->Ascent() / 2;
      AddBar(0, 200 - middle, bar_right, 255 - middle, orientation, layout, polygon);
      if (placement) ++placement->ContourCount;
    }
    layout.Pen += (glyph.Advance() + spacing) * kFixedOne * s;
  }
}

void TdtpFontRenderer::AddOutline(const platform::TPolygon32& outline, const TLayout& layout,
                                  bool in_range, platform::TPolygon32& polygon) const {
  auto map = [&](std::span<const TFixedPoint> source, std::span<TFixedPoint> target) {
    MapFixedPoints(source, target.data(), layout.Scale, layout.Pen, layout.Baseline, in_range);
  };
  // Whole edges: every contour of the glyph in one pass over its points.
  if (layout.Segment <= 0) return map(outline.Points(), polygon.AddContoursLike(outline));
  for (size_t c = 0; c < outline.ContourCount(); ++c) {
    const std::span<const TFixedPoint> contour = outline.Contour(c);
    map(contour, polygon.AddContour(contour.size()));
    SplitLongEdges(polygon, layout.Segment);
  }
}

void TdtpFontRenderer::SplitLongEdges(platform::TPolygon32& polygon, int64_t segment) {
  const std::span<const TFixedPoint> points = polygon.Contour(polygon.ContourCount() - 1);
  const size_t n = points.size();
  // Edge k runs from point k - 1 to point k, the last one (k = n) back to the first.
  auto stays = [&](size_t k) {
    const TFixedPoint a = points[k - 1], b = k < n ? points[k] : points[0];
    return EdgePieces(a, b, segment) == 1;
  };
  // The first edge from k on that is split, n + 1 when none is.
  auto wholeFrom = [&](size_t k) {
    while (k < n) {
      k = FirstLongEdge(points.data(), k, n, segment);
      if (k == n || !stays(k)) return k;
      ++k;
    }
    return k == n && stays(n) ? n + 1 : k;
  };
  size_t k = wholeFrom(1);
  if (k > n) return;  // most contours
  std::vector<TFixedPoint> split;
  split.reserve(2 * n);
  split.assign(points.begin(), points.begin() + static_cast<ptrdiff_t>(k));
  while (k <= n) {
    const TFixedPoint previous = points[k - 1], q = k < n ? points[k] : points[0];
    const int64_t pieces = EdgePieces(previous, q, segment);
    const double dx = static_cast<double>(int64_t{q.X} - previous.X);
    const double dy = static_cast<double>(int64_t{q.Y} - previous.Y);
    for (int64_t j = 1; j < pieces; ++j) {
      const double t = static_cast<double>(j) / static_cast<double>(pieces);
      split.push_back({RoundSaturated(previous.X + dx * t), RoundSaturated(previous.Y + dy * t)});
    }
    // q and the ends of the whole edges after it; the closing edge's end is the first point.
    const size_t next = wholeFrom(k + 1);
    split.insert(split.end(), points.begin() + static_cast<ptrdiff_t>(k),
                 points.begin() + static_cast<ptrdiff_t>(std::min(next, n)));
    k = next;
  }
  std::ranges::copy(split, polygon.ResizeLastContour(split.size()).begin());
}

// A bar in glyph units relative to the pen, wound like the glyphs of the given orientation.
void TdtpFontRenderer::AddBar(double x0, double y0, double x1, double y1, int orientation,
                              const TLayout& layout, platform::TPolygon32& polygon) const {
  auto corner = [&](double x, double y) { return layout.Map(x * kFixedOne, y * kFixedOne); };
  polygon.NewLine();
  if (orientation == 1) {
    polygon.Add(corner(x0, y0));
    polygon.Add(corner(x1, y0));
    polygon.Add(corner(x1, y1));
    polygon.Add(corner(x0, y1));
  } else {
    polygon.Add(corner(x0, y1));
    polygon.Add(corner(x1, y1));
    polygon.Add(corner(x1, y0));
    polygon.Add(corner(x0, y0));
  }
}

}  // namespace engine
