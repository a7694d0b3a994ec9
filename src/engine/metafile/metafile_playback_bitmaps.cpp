// Playback of the bit block transfers and bitmaps.
#include "engine/metafile/metafile_playback.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

#include "engine/metafile/metafile_dib.h"
#include "platform/blend.h"
#include "platform/stretch_transfer.h"

namespace engine {

namespace {

using platform::TBitmap32;
using platform::TColor32;

constexpr uint32_t kRgb = 0xFFFFFF;

uint8_t RopIndex(uint32_t code) { return static_cast<uint8_t>(code >> 16); }

// Whether the truth table differs between the two values of the operand at bit weight w
// (1 destination, 2 source, 4 pattern).
bool Uses(uint8_t rop, int w) {
  for (int i = 0; i < 8; ++i)
    if (!(i & w) && (rop >> i & 1) != (rop >> (i | w) & 1)) return true;
  return false;
}

bool Stretches(uint32_t type) {
  return type == emrStretchBlt || type == emrAlphaBlend || type == emrTransparentBlt;
}

// Premultiplied source pixels (AC_SRC_ALPHA) or opaque ones, faded by the constant alpha, as
// plain colours with alpha.
void ApplyBlendFunction(TBitmap32& picture, uint32_t constantAlpha, bool sourceAlpha) {
  for (int y = 0; y < picture.Height(); ++y) {
    TColor32* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t a = sourceAlpha ? platform::AlphaComponent(row[x]) : 255;
      const auto plain = [&](int shift) -> uint32_t {
        if (a == 0) return 0;
        return std::min<uint32_t>(255, ((row[x] >> shift & 0xFF) * 255 + a / 2) / a) << shift;
      };
      row[x] = platform::Div255(a * constantAlpha) << 24 | plain(16) | plain(8) | plain(0);
    }
  }
}

void KeyOut(TBitmap32& picture, uint32_t colorRef) {
  const TColor32 key =
      platform::Color32(colorRef & 0xFF, colorRef >> 8 & 0xFF, colorRef >> 16 & 0xFF);
  for (int y = 0; y < picture.Height(); ++y) {
    TColor32* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x)
      if ((row[x] & kRgb) == (key & kRgb)) row[x] = 0;
  }
}

}  // namespace

// Every transfer record but StretchDIBits starts alike; the stretching ones add the source's
// size.
TMetafilePlayback::TBlt TMetafilePlayback::ReadBlt(const TEmfRecord& r) {
  if (r.Type() == emrStretchDIBits)
    return {double(r.I32(24)),
            double(r.I32(28)),
            double(r.I32(72)),
            double(r.I32(76)),
            r.U32(68),
            r.U32(48),
            r.U32(52),
            r.U32(56),
            r.U32(60),
            r.U32(64),
            {r.I32(32), r.I32(36), r.I32(40), r.I32(44), true}};
  const int32_t cx = r.I32(32), cy = r.I32(36);
  const bool stretch = Stretches(r.Type());
  return {double(r.I32(24)),
          double(r.I32(28)),
          double(cx),
          double(cy),
          r.U32(40),
          r.U32(84),
          r.U32(88),
          r.U32(92),
          r.U32(96),
          r.U32(80),
          {r.I32(44), r.I32(48), stretch ? r.I32(100) : cx, stretch ? r.I32(104) : cy, false}};
}

void TMetafilePlayback::FillRect(double l, double t, double r, double b, TColor32 color) {
  TMetafileOp op;
  op.Contours = {{ToDest(l, t), ToDest(r, t), ToDest(r, b), ToDest(l, b)}};
  op.Color = color;
  Emit(std::move(op));
}

// Raster operations of the source, the brush and the destination; a copy of the source draws
// as a picture, a mask (MaskBlt) picks the foreground operation for its 1 bits and the
// background one for its 0 bits.
void TMetafilePlayback::PlayBlt(const TEmfRecord& r) {
  const TBlt b = ReadBlt(r);
  const uint8_t fore = RopIndex(b.Operation);
  const bool masked = r.Type() == emrMaskBlt && r.U32(116) != 0;
  const uint8_t back = masked ? static_cast<uint8_t>(b.Operation >> 24) : fore;
  if ((Uses(fore, 4) || Uses(back, 4)) && FDc.Brush.Null) return;
  const uint32_t pattern = FillColor(FDc.Brush.Color) & kRgb;
  if (!masked && !Uses(fore, 2)) {
    PlayWithoutSource(b, fore, pattern);
    return;
  }
  if (b.InfoSize == 0 || b.Usage != 0) return;
  const platform::TRect dest = DestRect(b.X, b.Y, b.X + b.Cx, b.Y + b.Cy);
  TBitmap32 source = SourcePart(r, b, false);
  if (source.Empty() || dest.IsEmpty()) return;
  if (!masked && fore == kSrcCopyRop) {
    AddPicture(dest, std::move(source));
    return;
  }
  if (!masked) {
    if (JoinMaskPair(dest, fore, source)) return;
    ApplyRaster(
        dest, source.Width(), source.Height(), [fore](int, int) { return fore; }, &source, pattern);
    if (fore == kSrcPaintRop && FRaster->Operations == 1) FRaster->Mask = std::move(source);
    return;
  }
  const TMetafileMask mask =
      ReadMetafileMask(r.Bytes(), r.U32(112), r.U32(116), r.U32(120), r.U32(124),
                       TMetafilePlayer::kMaxImagePixels - FImagePixels);
  FImagePixels += static_cast<size_t>(mask.Width) * static_cast<size_t>(mask.Height);
  const int mx = r.I32(100), my = r.I32(104);
  ApplyRaster(
      dest, source.Width(), source.Height(),
      [&](int x, int y) { return mask.At(mx + x, my + y) ? fore : back; }, &source, pattern);
}

// Without a source, what does not depend on the destination is a fill (which may turn with the
// mapping); the rest works on the destination's pixels.
void TMetafilePlayback::PlayWithoutSource(const TBlt& b, uint8_t rop, uint32_t pattern) {
  if (!Uses(rop, 1)) {
    FillRect(b.X, b.Y, b.X + b.Cx, b.Y + b.Cy, 0xFF000000u | TernaryRop(rop, 0, 0, pattern));
    return;
  }
  const platform::TRect dest = DestRect(b.X, b.Y, b.X + b.Cx, b.Y + b.Cy);
  if (dest.IsEmpty()) return;
  ApplyRaster(
      dest, 1, 1, [rop](int, int) { return rop; }, nullptr, pattern);
}

// AlphaBlend with its blend function, TransparentBlt leaving out the pixels of its colour.
void TMetafilePlayback::PlayBlend(const TEmfRecord& r) {
  const TBlt b = ReadBlt(r);
  const bool blend = r.Type() == emrAlphaBlend;
  if (b.InfoSize == 0 || b.Usage != 0 || (blend && (b.Operation & 0xFF) != kAcSrcOver)) return;
  const platform::TRect dest = DestRect(b.X, b.Y, b.X + b.Cx, b.Y + b.Cy);
  TBitmap32 picture = SourcePart(r, b, blend);
  if (picture.Empty() || dest.IsEmpty()) return;
  if (blend)
    ApplyBlendFunction(picture, b.Operation >> 16 & 0xFF, (b.Operation >> 24) == kAcSrcAlpha);
  else
    KeyOut(picture, b.Operation);
  AddPicture(dest, std::move(picture));
}

// The part of the record's bitmap the transfer takes; empty when it takes none.
TBitmap32 TMetafilePlayback::SourcePart(const TEmfRecord& r, const TBlt& b, bool keepAlpha) {
  TBitmap32 dib = ReadMetafileDib(r.Bytes(), b.InfoOffset, b.InfoSize, b.BitsOffset, b.BitsSize,
                                  TMetafilePlayer::kMaxImagePixels - FImagePixels, keepAlpha);
  FImagePixels += static_cast<size_t>(dib.Width()) * static_cast<size_t>(dib.Height());
  const platform::TRect source =
      b.Part.Within(dib.Width(), dib.Height(), r.I32(b.InfoOffset + 8) > 0);
  if (source.IsEmpty()) return {};
  if (source == dib.BoundsRect()) return dib;
  TBitmap32 part(source.Width(), source.Height());
  platform::BlockTransfer(part, 0, 0, part.BoundsRect(), dib, source, platform::dmOpaque);
  return part;
}

// A picture composes "over" what is below it: onto an opaque target that is its blend, and
// onto the shape's transparent layer it keeps its colours instead of darkening them by its
// alpha twice.
void TMetafilePlayback::AddPicture(const platform::TRect& dest, TBitmap32 picture) {
  picture.SetCombineMode(platform::cmMerge);
  TMetafileOp op;
  op.Image = std::make_shared<const TBitmap32>(std::move(picture));
  op.ImageRect = dest;
  op.Clip = FDc.Clip;
  AddOp(std::move(op));
}

// Operations onto the rectangle of the ones before, of a source of the same size and under the
// same clip, join them.
void TMetafilePlayback::ApplyRaster(const platform::TRect& dest, int width, int height,
                                    const std::function<uint8_t(int, int)>& ropAt,
                                    const TBitmap32* source, uint32_t pattern) {
  if (!FRaster || FRaster->Dest != dest || FRaster->Clip != FDc.Clip ||
      FRaster->Raster->Width() != width || FRaster->Raster->Height() != height) {
    FlushRaster();
    FRaster =
        TPendingRaster{dest, FDc.Clip, std::make_shared<TMetafileRaster>(width, height), 0, {}};
  }
  FRaster->Raster->Apply(ropAt, source, pattern);
  ++FRaster->Operations;
}

// LibreOffice writes a picture with soft transparency as its mask ORed onto the destination
// (white where the picture covers it, black where it is clear, grey between) and the picture
// ANDed onto that. Bit by bit, that only works for masks of black and white; its producer reads
// the pair as the picture with the mask's grey as alpha, and so it is drawn.
bool TMetafilePlayback::JoinMaskPair(const platform::TRect& dest, uint8_t rop,
                                     const TBitmap32& source) {
  if (rop != kSrcAndRop || !FRaster || FRaster->Operations != 1 || !FRaster->Mask ||
      FRaster->Dest != dest || FRaster->Clip != FDc.Clip ||
      FRaster->Mask->Width() != source.Width() || FRaster->Mask->Height() != source.Height())
    return false;
  const TBitmap32 mask = std::move(*FRaster->Mask);
  FRaster.reset();
  TBitmap32 picture = source;
  for (int y = 0; y < picture.Height(); ++y) {
    TColor32* row = picture.ScanLine(y);
    const TColor32* grey = mask.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const uint32_t alpha = (platform::RedComponent(grey[x]) + platform::GreenComponent(grey[x]) +
                              platform::BlueComponent(grey[x]) + 1) /
                             3;
      row[x] = alpha << 24 | (row[x] & kRgb);
    }
  }
  AddPicture(dest, std::move(picture));
  return true;
}

void TMetafilePlayback::FlushRaster() {
  if (!FRaster) return;
  TMetafileOp op;
  op.ImageRect = FRaster->Dest;
  op.Clip = FRaster->Clip;
  if (std::optional<TBitmap32> picture = FRaster->Raster->Picture())
    op.Image = std::make_shared<const TBitmap32>(std::move(*picture));
  else
    op.Raster = std::move(FRaster->Raster);
  FRaster.reset();
  FDrawing.Add(std::move(op));
}

void TMetafilePlayback::AddOp(TMetafileOp op) {
  FlushRaster();
  FDrawing.Add(std::move(op));
}

}  // namespace engine
