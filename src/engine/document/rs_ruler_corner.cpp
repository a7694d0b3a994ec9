/*
 * Paints the square between two rulers so that their scale strips appear to meet, and writes the
 * unit's abbreviation there. SetUnits keeps unit, text and hint in step; Paint then uses the text
 * together with the corner position. The strip coordinates mirror those of the ruler's scale area,
 * so the two must change together.
 */
#include "engine/document/rs_ruler_corner.h"

namespace engine {

using platform::TBitmap32;

namespace {

struct TUnitNames {
  const char* Text;
  const char* Hint;
};

TUnitNames NamesOf(TRulerUnit unit) {
  switch (unit) {
    case ruCenti:
      return {"cm", "centimeter"};
    case ruMilli:
      return {"mm", "millimeter"};
    case ruInch:
      return {"in", "inch"};
    case ruPixel:
      return {"px", "pixel"};
    case ruNone:
      break;
  }
  return {"", ""};
}

}  // namespace

// SetUnits has not run yet, so the hint is set here to match the default unit and text.
TRsRulerCorner::TRsRulerCorner() : TRsBaseRuler(24, 24) { SetHint("centimeter"); }

void TRsRulerCorner::SetUnits(TRulerUnit value) {
  StoreUnits(value);
  const TUnitNames names = NamesOf(value);
  FUnitText = names.Text;
  SetHint(names.Hint);
  Invalidate();
}

void TRsRulerCorner::Paint(TBitmap32& bitmap) {
  TRsBaseRuler::Paint(bitmap);
  if (!Flat()) PaintRaisedEdge(bitmap);
  const int th = TextExtent("0").Y;
  const int tw = TextExtent(FUnitText).X;
  // b is the inner edge of the scale strips, counted from the outer border. With th = 13, a 24 by
  // 24 corner and an edge of 2, cpLeftTop fills {5, 4, 22, 16} towards the top ruler and {5, 5,
  // 16, 22} towards the left one.
  const int b = th + 6, e = EdgeWidth();
  const int w = Width(), h = Height();
  // The two areas continue the neighbouring rulers' scales into the corner.
  switch (FPosition) {
    case cpLeftTop:
      FillArea(bitmap, {w - b, h - b - 1, w - e, h - 8});
      FillArea(bitmap, {w - b, h - b, w - 8, h - e});
      TextOut(bitmap, w + (th - tw + 4) / 2 - b + 1, h - b - 1, FUnitText, 0);
      break;
    case cpRightTop:
      FillArea(bitmap, {e, h - b - 1, b, h - 8});
      FillArea(bitmap, {8, h - b, b, h - e});
      TextOut(bitmap, (b - tw) / 2 + 2, h - b, FUnitText, 0);
      break;
    case cpLeftBottom:
      FillArea(bitmap, {w - b, 8, w - e, th + 7});
      FillArea(bitmap, {w - b, e, w - 8, b});
      TextOut(bitmap, w + (th - tw + 4) / 2 - b + 1, 8, FUnitText, 0);
      break;
    case cpRightBottom:
      FillArea(bitmap, {e, 8, b, th + 7});
      FillArea(bitmap, {8, e, b, b});
      TextOut(bitmap, (b - tw) / 2 + 2, 8, FUnitText, 0);
      break;
  }
}

}  // namespace engine
