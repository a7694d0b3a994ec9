#pragma once

#include "platform/bitmap32.h"
#include "platform/color32.h"
#include "platform/geometry.h"

namespace engine {

enum TPenStyle { psSolid, psDot };
// pmXor: the pen colour's red, green and blue are XORed into the pixel; drawing twice restores it.
enum TPenMode { pmCopy, pmXor };
// bsDiagCross: crossing diagonal lines 8 pixels apart, the gaps left as they are.
enum TBrushStyle { bsSolid, bsClear, bsDiagCross };

struct TPen {
  platform::TColor32 Color = platform::clBlack32;
  TPenStyle Style = psSolid;
  TPenMode Mode = pmCopy;
  int Width = 1;
};

struct TBrush {
  platform::TColor32 Color = platform::clWhite32;
  TBrushStyle Style = bsSolid;
};

// Aliased pen-and-brush drawing onto a bitmap, for selection handles, frames and outlines.
// Lines leave out their end point; shapes cover Left <= x < Right, Top <= y < Bottom.
class TCanvas32 {
 public:
  explicit TCanvas32(platform::TBitmap32& bitmap) : FBitmap(bitmap) {}

  TPen Pen;
  TBrush Brush;
  // Written pixels get alpha 0, as the platform's own drawing routines leave it; shapes paint
  // through such a canvas in PaintGDI.
  bool ClearsAlpha = false;

  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Line(platform::TPoint from, platform::TPoint to);
  // Brush inside, pen outline.
  void Rectangle(const platform::TRect& r);
  void Ellipse(const platform::TRect& r);
  // The brush alone over the whole rectangle.
  void FillRect(const platform::TRect& r);

 private:
  void PenPixel(int x, int y);
  void PutPixel(int x, int y, platform::TColor32 color, TPenMode mode);
  void BrushPixel(int x, int y);

  platform::TBitmap32& FBitmap;
  platform::TPoint FPenPos;
  int FStyleStep = 0;
};

}  // namespace engine
