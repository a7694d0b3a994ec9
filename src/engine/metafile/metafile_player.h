#pragma once

#include <cstdint>
#include <string>

#include "engine/metafile/metafile_drawing.h"
#include "platform/color32.h"

namespace engine {

class TGlyphEngine;

// The two colours the picture's author marked for the user: opaque black pens become Pen,
// brushes of RGB(255, 255, 220) become Brush.
struct TMetafileRemap {
  platform::TColor32 Pen = platform::clBlack32;
  platform::TColor32 Brush = platform::clWhite32;
};

// Our player for enhanced metafiles (and placeable Windows metafiles, rewritten as enhanced
// ones): checks the file once, then flattens its records (polygons, polylines, beziers, paths,
// rectangles, ellipses, round rectangles, arcs, chords and pies with pens, brushes, stock
// objects, fill mode, every mapping mode, world transforms, save and restore, clipping,
// stretched bitmaps with their raster operations, masks, alpha blends and transparent colours,
// and text) into a drawing for a destination size. A mask and its picture drawn by raster
// operations onto one rectangle become one picture with alpha, a soft grey mask ORed on before
// its picture (as LibreOffice writes transparency) included. Records it does not draw are
// skipped after their size check.
class TMetafilePlayer {
 public:
  static constexpr uint32_t kMaxHandles = 4096;
  static constexpr int kMaxSaveDepth = 256;
  static constexpr size_t kMaxPoints = 4u << 20;
  // Pixels of all the bitmaps of one play together.
  static constexpr size_t kMaxImagePixels = size_t{1} << 25;

  // Raises EMetafileError for anything but a well-formed enhanced or placeable metafile.
  explicit TMetafilePlayer(std::string bytes);

  // The picture's frame in pixels of its reference device.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  // The frame as the header declares it, whatever the reference device.
  double FrameWidthMm() const { return FFrameWidth / FPixelsPerMmX; }
  double FrameHeightMm() const { return FFrameHeight / FPixelsPerMmY; }
  size_t RecordCount() const { return FRecordCount; }

  // The frame mapped onto (0, 0, width, height); raises EMetafileError for a bad record. Text
  // takes its faces from glyphs; without it (or without a face) text is left out.
  TMetafileDrawing Play(float width, float height, const TMetafileRemap& remap,
                        const TGlyphEngine* glyphs = nullptr) const;

 private:
  friend class TMetafilePlayback;

  void CheckRecords();

  std::string FBytes;
  // The frame in reference-device pixels.
  double FFrameLeft = 0, FFrameTop = 0, FFrameWidth = 0, FFrameHeight = 0;
  // Reference-device pixels per millimetre, for the fixed mapping modes.
  double FPixelsPerMmX = 1, FPixelsPerMmY = 1;
  int FWidth = 0, FHeight = 0;
  uint32_t FHandles = 0;
  size_t FRecordCount = 0;
};

}  // namespace engine
