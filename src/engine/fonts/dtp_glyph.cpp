/*
 * Fills one glyph with metrics and an outline, answers questions about its shape and moves it to
 * and from the font file. Both ways in, a freshly made outline and a stored one, go through
 * SetOutline, which keeps the extent in step with the points. LoadFromStream and SaveToStream
 * mirror each other field by field, so a change to one needs the same change in the other.
 */
#include "engine/fonts/dtp_glyph.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "engine/fonts/font_file_reader.h"
#include "engine/fonts/font_file_writer.h"

namespace engine {
namespace {

// A stored point: x and y.
constexpr size_t kPointSize = 8;

}  // namespace

void TdtpGlyph::SetMetrics(const TGlyphMetrics& metrics) {
  FAdvance = metrics.Advance;
  FAdvance2 = metrics.Advance;
  FOriginX = metrics.OriginX;
  FOriginY = metrics.OriginY;
  FBlackBoxX = metrics.BlackBoxX;
  FBlackBoxY = metrics.BlackBoxY;
}

void TdtpGlyph::SetOutline(std::unique_ptr<platform::TPolygon32> outline) {
  FOutline = std::move(outline);
  FExtent = 0;
  if (!FOutline) return;
  for (const platform::TFixedPoint& p : FOutline->Points()) {
    // Taken in 64 bits because the absolute value of -2147483648, 2147483648, does not fit in 32.
    FExtent = std::max({FExtent, std::abs(int64_t{p.X}), std::abs(int64_t{p.Y})});
  }
}

int TdtpGlyph::ContourCount() const {
  return FOutline ? static_cast<int>(FOutline->ContourCount()) : 0;
}

int TdtpGlyph::GetOrientation() const {
  if (!FOutline) return 0;
  int64_t sum = 0;
  for (size_t c = 0; c < FOutline->ContourCount(); ++c) {
    const std::span<const platform::TFixedPoint> contour = FOutline->Contour(c);
    const size_t n = contour.size();
    if (n < 3) continue;
    for (size_t i = 0; i < n; ++i) {
      const platform::TFixedPoint& a = contour[i];
      const platform::TFixedPoint& b = contour[(i + 1) % n];
      // The cross product of neighbouring points, which adds up to twice the signed area. The
      // triangle (0,0), (1,0), (1,1) gives 0 + 1 + 0 = 1, so the answer is 1; reversed, it gives
      // -1 and the answer is 2. Contours wound the other way, such as holes, subtract.
      sum += int64_t{a.X} * (int64_t{b.Y} - a.Y) - int64_t{a.Y} * (int64_t{b.X} - a.X);
    }
  }
  return sum > 0 ? 1 : (sum < 0 ? 2 : 0);
}

void TdtpGlyph::LoadFromStream(TFontFileReader& reader) {
  FCharCode = reader.ReadUInt16();
  FAdvance = reader.ReadInt32();
  FAdvance2 = reader.ReadInt32();
  FOriginX = reader.ReadInt32();
  FOriginY = reader.ReadInt32();
  FBlackBoxX = reader.ReadInt32();
  FBlackBoxY = reader.ReadInt32();
  // Drops the old outline first, so a blank glyph, or a read that raises further on, leaves none
  // behind.
  SetOutline(nullptr);
  if (reader.ReadByte() == 0) return;
  auto outline = std::make_unique<platform::TPolygon32>();
  // Each contour takes at least the four bytes of its own point count.
  const size_t contours = reader.ReadCount(4);
  for (size_t c = 0; c < contours; ++c) {
    for (platform::TFixedPoint& p : outline->AddContour(reader.ReadCount(kPointSize))) {
      p.X = reader.ReadInt32();
      p.Y = reader.ReadInt32();
    }
  }
  SetOutline(std::move(outline));
}

void TdtpGlyph::SaveToStream(TFontFileWriter& writer) const {
  writer.WriteUInt16(FCharCode);
  writer.WriteInt32(FAdvance);
  writer.WriteInt32(FAdvance2);
  writer.WriteInt32(FOriginX);
  writer.WriteInt32(FOriginY);
  writer.WriteInt32(FBlackBoxX);
  writer.WriteInt32(FBlackBoxY);
  writer.WriteByte(FOutline ? 1 : 0);
  if (!FOutline) return;
  writer.WriteInt32(static_cast<int32_t>(FOutline->ContourCount()));
  for (size_t c = 0; c < FOutline->ContourCount(); ++c) {
    const std::span<const platform::TFixedPoint> contour = FOutline->Contour(c);
    writer.WriteInt32(static_cast<int32_t>(contour.size()));
    for (const platform::TFixedPoint& p : contour) {
      writer.WriteInt32(p.X);
      writer.WriteInt32(p.Y);
    }
  }
}

}  // namespace engine
