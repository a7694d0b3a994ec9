// Playback of the bit block transfers and bitmaps.
#include "engine/metafile/metafile_playback.h"

#include <memory>
#include <utility>

#include "engine/metafile/metafile_dib.h"
#include "platform/stretch_transfer.h"

namespace engine {

namespace {

using platform::TColor32;

}  // namespace

void TMetafilePlayback::FillRect(double l, double t, double r, double b, TColor32 color) {
  TMetafileOp op;
  op.Contours = {{ToDest(l, t), ToDest(r, t), ToDest(r, b), ToDest(l, b)}};
  op.Color = color;
  Emit(std::move(op));
}

// Bit block transfers copy a bitmap, or without one paint the brush, black or white.
void TMetafilePlayback::PlayBlt(const TEmfRecord& r) {
  const double x = r.I32(24), y = r.I32(28), cx = r.I32(32), cy = r.I32(36);
  const uint32_t rop = r.U32(40), usage = r.U32(80), infoOffset = r.U32(84), infoSize = r.U32(88),
                 bitsOffset = r.U32(92), bitsSize = r.U32(96);
  if (infoSize == 0) {
    if (rop == kPatCopy && !FDc.Brush.Null)
      FillRect(x, y, x + cx, y + cy, FillColor(FDc.Brush.Color));
    else if (rop == kBlackness)
      FillRect(x, y, x + cx, y + cy, platform::clBlack32);
    else if (rop == kWhiteness)
      FillRect(x, y, x + cx, y + cy, platform::clWhite32);
    return;
  }
  if (rop != kSrcCopy || usage != 0) return;
  const int32_t sx = r.I32(44), sy = r.I32(48);
  const bool stretch = r.Type() == emrStretchBlt;
  const int32_t scx = stretch ? r.I32(100) : static_cast<int32_t>(cx);
  const int32_t scy = stretch ? r.I32(104) : static_cast<int32_t>(cy);
  DrawDib(r, infoOffset, infoSize, bitsOffset, bitsSize, {sx, sy, scx, scy, false}, x, y, cx, cy);
}

// The source rectangle of a bottom-up bitmap counts its rows from the bottom.
void TMetafilePlayback::PlayStretchDIBits(const TEmfRecord& r) {
  const int32_t sx = r.I32(32), sy = r.I32(36), scx = r.I32(40), scy = r.I32(44);
  const uint32_t infoOffset = r.U32(48), infoSize = r.U32(52), bitsOffset = r.U32(56),
                 bitsSize = r.U32(60), usage = r.U32(64), rop = r.U32(68);
  if (rop != kSrcCopy || usage != 0 || infoSize == 0) return;
  DrawDib(r, infoOffset, infoSize, bitsOffset, bitsSize, {sx, sy, scx, scy, true}, r.I32(24),
          r.I32(28), r.I32(72), r.I32(76));
}

void TMetafilePlayback::DrawDib(const TEmfRecord& r, uint32_t infoOffset, uint32_t infoSize,
                                uint32_t bitsOffset, uint32_t bitsSize, const TSourceRect& part,
                                double x, double y, double cx, double cy) {
  platform::TBitmap32 dib = ReadMetafileDib(r.Bytes(), infoOffset, infoSize, bitsOffset, bitsSize,
                                            TMetafilePlayer::kMaxImagePixels - FImagePixels);
  FImagePixels += static_cast<size_t>(dib.Width()) * static_cast<size_t>(dib.Height());
  const platform::TRect source = part.Within(dib.Width(), dib.Height(), r.I32(infoOffset + 8) > 0);
  const platform::TRect dest = DestRect(x, y, x + cx, y + cy);
  if (source.IsEmpty() || dest.IsEmpty()) return;
  TMetafileOp op;
  if (source == dib.BoundsRect()) {
    op.Image = std::make_shared<const platform::TBitmap32>(std::move(dib));
  } else {
    auto part = std::make_shared<platform::TBitmap32>(source.Width(), source.Height());
    platform::BlockTransfer(*part, 0, 0, part->BoundsRect(), dib, source, platform::dmOpaque);
    op.Image = std::move(part);
  }
  op.ImageRect = dest;
  op.Clip = FDc.Clip;
  FDrawing.Add(std::move(op));
}

}  // namespace engine
