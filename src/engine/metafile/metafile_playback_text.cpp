// Playback of the text records through the glyph engine.
#include "engine/metafile/metafile_playback.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/fonts/font_error.h"
#include "engine/fonts/glyph_engine.h"

namespace engine {

namespace {

using platform::TArrayOfFloatPoint;

}  // namespace

// Faces are opened once per play; a name the engine cannot open draws no text.
TGlyphFace* TMetafilePlayback::Face(const TFontObject& font) {
  const TFontStyles style =
      static_cast<TFontStyles>((font.Weight >= 600 ? fsBold : 0) | (font.Italic ? fsItalic : 0));
  const std::string key = font.Name + '\n' + std::to_string(style);
  auto found = FFaces.find(key);
  if (found == FFaces.end()) {
    std::unique_ptr<TGlyphFace> face;
    try {
      face = FGlyphs->OpenFace(font.Name, style);
    } catch (const EFontError&) {
    }
    found = FFaces.emplace(key, std::move(face)).first;
  }
  return found->second.get();
}

// The glyphs of a text record in logical units along the baseline: each glyph's outline
// (advanced to its place, y down, unitX across and unit up per glyph unit) and the run's width.
TMetafilePlayback::TTextRun TMetafilePlayback::LayOutText(TGlyphFace& face, const TEmfRecord& r,
                                                          double unitX, double unit) const {
  const uint32_t count = r.U32(44), stringOffset = r.U32(48), options = r.U32(52),
                 dxOffset = r.U32(72);
  const size_t step = (options & kEtoPdy) ? 8 : 4;
  TTextRun run;
  std::vector<TOutlineBuilder::TContour> contours;
  size_t points = 0;
  for (uint32_t i = 0; i < count; ++i) {
    contours.clear();
    const TGlyphMetrics metrics = face.LoadGlyph(r.U16(stringOffset + 2 * size_t{i}), contours);
    for (const TOutlineBuilder::TContour& contour : contours) {
      points += contour.size();
      if (points > TMetafilePlayer::kMaxPoints) InvalidMetafile("too many points");
      std::vector<std::pair<double, double>>& out = run.Outline.emplace_back();
      out.reserve(contour.size());
      for (const platform::TFixedPoint& p : contour)
        out.push_back({run.Width + p.X / 65536.0 * unitX, p.Y / 65536.0 * unit});
    }
    run.Width += dxOffset != 0 ? r.I32(dxOffset + step * i) : metrics.Advance * unitX;
  }
  return run;
}

// The glyphs' outlines, filled in the text colour over their cells in the background colour
// when the background mode is opaque, then the underline and strikeout bars. The reference
// point is placed by the text alignment; the baseline turns by the font's escapement.
void TMetafilePlayback::PlayText(const TEmfRecord& r) {
  const uint32_t count = r.U32(44), stringOffset = r.U32(48), options = r.U32(52),
                 dxOffset = r.U32(72);
  r.Need(stringOffset, size_t{count} * 2);
  if (dxOffset != 0) r.Need(dxOffset, size_t{count} * ((options & kEtoPdy) ? 8 : 4));
  const double rl = r.I32(56), rt = r.I32(60), rr = r.I32(64), rb = r.I32(68);
  if (options & kEtoOpaque) FillRect(rl, rt, rr, rb, FillColor(FDc.BkColor));
  TGlyphFace* face = FGlyphs && count > 0 ? Face(FDc.Font) : nullptr;
  if (!face) return;
  const TFontObject& font = FDc.Font;
  // Height 0 asks for the device's default size.
  const int32_t cell = std::max(1, face->Ascent() + face->Descent());
  const double em = font.Height < 0   ? -static_cast<double>(font.Height)
                    : font.Height > 0 ? font.Height * 1000.0 / cell
                                      : 12.0;
  const double unit = em / 1000;  // logical units per glyph unit
  // A font width stretches the glyphs to that average character width.
  const double unitX = font.Width != 0 && face->AverageWidth() > 0
                           ? std::abs(static_cast<double>(font.Width)) / face->AverageWidth()
                           : unit;
  const TTextRun run = LayOutText(*face, r, unitX, unit);

  const bool updateCp = FDc.TextAlign & kTaUpdateCp;
  const double refX = updateCp ? FDc.CurX : r.I32(36), refY = updateCp ? FDc.CurY : r.I32(40);
  const uint32_t horizontal = FDc.TextAlign & kTaCenter, vertical = FDc.TextAlign & kTaBaseline;
  const double du = horizontal == kTaCenter  ? -run.Width / 2
                    : horizontal == kTaRight ? -run.Width
                                             : 0;
  const double dv = vertical == kTaBaseline ? 0
                    : vertical == kTaBottom ? -face->Descent() * unit
                                            : face->Ascent() * unit;
  const double angle = font.Escapement / 10.0 * M_PI / 180;
  const double ySign = Mapping().M22 < 0 ? -1 : 1;
  const double cosA = std::cos(angle), sinA = std::sin(angle);
  // Along the baseline (u) and down from it (v) to destination pixels.
  const auto place = [&](double u, double v) {
    u += du, v += dv;
    return ToDest(refX + u * cosA + v * sinA, refY + ySign * (v * cosA - u * sinA));
  };
  // The run's width between two depths below the baseline.
  const auto band = [&](double top, double bottom) {
    return TArrayOfFloatPoint{place(0, top), place(run.Width, top), place(run.Width, bottom),
                              place(0, bottom)};
  };
  if (updateCp) FDc.CurX = refX + run.Width * cosA, FDc.CurY = refY - ySign * run.Width * sinA;

  const std::shared_ptr<const TMetafileClip> saved = FDc.Clip;
  if (options & kEtoClipped)
    FDc.Clip = TMetafileClip::CombineRect(saved, ccAnd, DestRect(rl, rt, rr, rb));
  if (FDc.BkMode == kOpaqueBackground && !(options & kEtoOpaque)) {
    TMetafileOp cell;
    cell.Contours = {band(-face->Ascent() * unit, face->Descent() * unit)};
    cell.Color = FillColor(FDc.BkColor);
    Emit(std::move(cell));
  }
  TMetafileOp glyphs;
  for (const auto& glyph : run.Outline) {
    TArrayOfFloatPoint& out = glyphs.Contours.emplace_back();
    out.reserve(glyph.size());
    for (const auto& [u, v] : glyph) out.push_back(place(u, v));
  }
  glyphs.Color = FillColor(FDc.TextColor);
  glyphs.FillMode = platform::pfWinding;
  // The bars apart from the glyphs, whose contours could cancel theirs; a bar is at least one
  // pixel thick.
  TMetafileOp bars;
  bars.Color = glyphs.Color;
  const double pixel = 1 / std::max(LineScale(), 1e-9);
  for (const auto& [on, line] : {std::pair{font.Underline, face->Underline()},
                                 std::pair{font.StrikeOut, face->Strikeout()}}) {
    if (!on) continue;
    const double half = std::max(line.Thickness * unit, pixel) / 2;
    bars.Contours.push_back(band(-line.Position * unit - half, -line.Position * unit + half));
  }
  Emit(std::move(glyphs));
  if (!bars.Contours.empty()) Emit(std::move(bars));
  FDc.Clip = saved;
}

}  // namespace engine
