#include "engine/fonts/dtp_font_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/fonts/text_piece_widths.h"
#include "engine/fonts/utf16_text.h"
#include "platform/delphi_math.h"

namespace engine {
namespace {

using platform::TFixedPoint;

constexpr double kFixedOne = 65536;

// The nearest integer, halves to even like DelphiRound, for |v| below 2^31. Adding and taking away
// 1.5 * 2^52 rounds in the default rounding mode without a library call or a branch, so loops over
// outline points vectorise.
int32_t RoundInRange(double v) {
  constexpr double kRounder = 6755399441055744.0;
  return static_cast<int32_t>((v + kRounder) - kRounder);
}

// The nearest 16.16 number, saturated to the 32-bit range (a NaN to its low end). Written as the
// comparisons that are the vector maximum and minimum, so the saturating loops vectorise too.
int32_t Fix(double v) {
  constexpr double lo = std::numeric_limits<int32_t>::min();
  constexpr double hi = std::numeric_limits<int32_t>::max();
  v = v > lo ? v : lo;
  v = v < hi ? v : hi;
  return RoundInRange(v);
}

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

// The points of a contour scaled by scale and moved by (x, y), rounded to 16.16; saturated unless
// inRange says every point stays inside. Loops without growth checks the compiler vectorises,
// for AVX2 too, where four doubles go at once.
[[gnu::target_clones("avx2", "default")]] void MapPoints(const TFixedPoint* source,
                                                         TFixedPoint* target, size_t n,
                                                         double scale, double x, double y,
                                                         bool inRange) {
  if (inRange) {
    for (size_t i = 0; i < n; ++i)
      target[i] = {RoundInRange(source[i].X * scale + x), RoundInRange(source[i].Y * scale + y)};
  } else {
    for (size_t i = 0; i < n; ++i)
      target[i] = {Fix(source[i].X * scale + x), Fix(source[i].Y * scale + y)};
  }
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
    return {Fix(x * Scale + Pen), Fix(y * Scale + Baseline)};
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
  const std::u16string units = ToUtf16(text);
  if (positions.size() < units.size() + 1) {
    throw std::length_error("Too few caret positions for the text");
  }
  const double unit = FSize / 1000;
  double sum = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    const TdtpGlyph& glyph = FFont->GetGlyph(units[i]);
    if (FTrimToInk && i == 0 && glyph.OriginX() < 0) sum -= glyph.OriginX() * unit;
    positions[i].X = static_cast<float>(sum);
    sum += unit * (glyph.Advance() + FCharacterSpacing * 1000);
  }
  positions[units.size()].X = static_cast<float>(sum);
}

void TdtpFontRenderer::AddTextOutline(const std::string& text, platform::TPolygon32& polygon,
                                      double x, double y, double scale) {
  const std::u16string units = ToUtf16(text);
  const double s = scale * FSize / 1000;
  const double spacing = FCharacterSpacing * 1000;
  TLayout layout{s, x * kFixedOne, y * kFixedOne,
                 platform::DelphiRound(scale * FMaxSegmentLength * kFixedOne)};
  if (FPlacements) FPlacements->Clear();
  if (FTrimToInk && !units.empty()) {
    const TdtpGlyph& first = FFont->GetGlyph(units[0]);
    if (first.OriginX() < 0) layout.Pen -= first.OriginX() * s * kFixedOne;
  }
  const bool underline = FFont->Style() & fsUnderline;
  const bool strikeout = FFont->Style() & fsStrikeOut;
  // One look-up per character and one reservation of the contour list for the whole text.
  std::vector<const TdtpGlyph*> glyphs;
  glyphs.reserve(units.size());
  size_t contours = polygon.Points().size();
  for (const char16_t code : units) {
    const TdtpGlyph& glyph = FFont->GetGlyph(code);
    glyphs.push_back(&glyph);
    contours += static_cast<size_t>(glyph.ContourCount()) + underline + strikeout;
  }
  // Grows geometrically still, so texts appended line by line to one polygon stay linear.
  platform::TArrayOfArrayOfFixedPoint& points = polygon.Points();
  if (contours > points.capacity()) points.reserve(std::max(contours, 2 * points.capacity()));
  int orientation = 0;
  for (const TdtpGlyph* entry : glyphs) {
    const TdtpGlyph& glyph = *entry;
    TdtpGlyphPlacement* placement = nullptr;
    if (FPlacements) {
      placement = &FPlacements->Add();
      placement->Left = Fix(layout.Pen);
      placement->InkRight = Fix(glyph.BlackBoxX() * s * kFixedOne + layout.Pen);
      placement->FirstContour = static_cast<int32_t>(polygon.Points().size());
      placement->ContourCount = glyph.ContourCount();
    }
    if (const platform::TPolygon32* outline = glyph.Outline()) {
      const bool in_range = layout.InRange(glyph.Extent());
      for (const platform::TArrayOfFixedPoint& contour : outline->Points()) {
        AddContour(contour, layout, in_range, polygon);
      }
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

void TdtpFontRenderer::AddContour(const platform::TArrayOfFixedPoint& contour,
                                  const TLayout& layout, bool in_range,
                                  platform::TPolygon32& polygon) const {
  const size_t n = contour.size();
  // Sized once and written by index: loops without growth checks the compiler vectorises.
  platform::TArrayOfFixedPoint& out = polygon.AddContour(n);
  MapPoints(contour.data(), out.data(), n, layout.Scale, layout.Pen, layout.Baseline, in_range);
  if (layout.Segment > 0) SplitLongEdges(out, layout.Segment);
}

void TdtpFontRenderer::SplitLongEdges(platform::TArrayOfFixedPoint& points, int64_t segment) {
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
  platform::TArrayOfFixedPoint split;
  split.reserve(2 * n);
  split.assign(points.begin(), points.begin() + static_cast<ptrdiff_t>(k));
  while (k <= n) {
    const TFixedPoint previous = points[k - 1], q = k < n ? points[k] : points[0];
    const int64_t pieces = EdgePieces(previous, q, segment);
    const double dx = static_cast<double>(int64_t{q.X} - previous.X);
    const double dy = static_cast<double>(int64_t{q.Y} - previous.Y);
    for (int64_t j = 1; j < pieces; ++j) {
      const double t = static_cast<double>(j) / static_cast<double>(pieces);
      split.push_back({Fix(previous.X + dx * t), Fix(previous.Y + dy * t)});
    }
    // q and the ends of the whole edges after it; the closing edge's end is the first point.
    const size_t next = wholeFrom(k + 1);
    split.insert(split.end(), points.begin() + static_cast<ptrdiff_t>(k),
                 points.begin() + static_cast<ptrdiff_t>(std::min(next, n)));
    k = next;
  }
  points = std::move(split);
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
