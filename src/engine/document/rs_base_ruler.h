#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/document/ruler_text_painter.h"
#include "platform/bitmap32.h"
#include "platform/color.h"

namespace engine {

enum TRulerUnit : uint8_t { ruCenti, ruMilli, ruInch, ruPixel, ruNone };
enum TRulerDir : uint8_t { rdTop, rdLeft, rdRight, rdBottom };
enum THairLineStyle : uint8_t { hlsLine, hlsRect };
enum TCornerPos : uint8_t { cpLeftTop, cpRightTop, cpLeftBottom, cpRightBottom };

// What the horizontal and vertical rulers and their corner share: a windowless control that
// paints itself into a bitmap of its size and asks its host to repaint it through OnInvalidate.
class TRsBaseRuler {
 public:
  TRsBaseRuler(int width, int height);
  virtual ~TRsBaseRuler() = default;
  TRsBaseRuler(const TRsBaseRuler&) = delete;
  TRsBaseRuler& operator=(const TRsBaseRuler&) = delete;

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);
  platform::TColor Color() const { return FColor; }
  void SetColor(platform::TColor value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  const std::string& Hint() const { return FHint; }
  void SetHint(const std::string& value) { FHint = value; }

  bool Flat() const { return FFlat; }
  void SetFlat(bool value);
  platform::TColor ScaleColor() const { return FScaleColor; }
  void SetScaleColor(platform::TColor value);
  platform::TColor TickColor() const { return FTickColor; }
  void SetTickColor(platform::TColor value);
  TRulerUnit Units() const { return FUnits; }
  // The base keeps its unit.
  virtual void SetUnits(TRulerUnit /*value*/) {}
  const TRulerFont& Font() const { return FFont; }
  void SetFont(const TRulerFont& font);

  // Not owned; nullptr draws no text.
  void SetTextPainter(IRulerTextPainter* painter);

  // Sizes bitmap to the control and paints the whole control into it.
  virtual void Paint(platform::TBitmap32& bitmap);

  // The host repaints the control.
  std::function<void()> OnInvalidate;

 protected:
  void Invalidate();
  void StoreUnits(TRulerUnit value) { FUnits = value; }
  // A highlight on the top and left border, a shadow on the bottom and right.
  void PaintRaisedEdge(platform::TBitmap32& bitmap) const;
  // Distance of the scale area from the border.
  int EdgeWidth() const { return FFlat ? 1 : 2; }
  platform::TPoint TextExtent(const std::string& text) const;
  void TextOut(platform::TBitmap32& bitmap, int x, int y, const std::string& text, int angle) const;
  void FillArea(platform::TBitmap32& bitmap, const platform::TRect& r) const;

  template <typename T>
  void Store(T& field, T value) {
    if (field == value) return;
    field = value;
    Invalidate();
  }

 private:
  void CreateFonts();

  int FWidth;
  int FHeight;
  platform::TColor FColor = platform::clBtnFace;
  bool FVisible = true;
  std::string FHint;
  bool FFlat = false;
  platform::TColor FScaleColor = platform::clWindow;
  platform::TColor FTickColor = platform::clWindowText;
  TRulerUnit FUnits = ruCenti;
  TRulerFont FFont;
  IRulerTextPainter* FTextPainter = nullptr;
  bool FFontsNeeded = true;
};

}  // namespace engine
