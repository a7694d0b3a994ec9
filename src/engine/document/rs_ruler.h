#pragma once

#include <optional>
#include <string>

#include "engine/document/rs_base_ruler.h"
#include "platform/geometry.h"

namespace engine {

// A measuring scale along one edge of the document view: numbers, small ticks and a hair line
// that follows the mouse.
class TRsRuler : public TRsBaseRuler {
 public:
  // The screen's pixels per inch, for pixel units.
  static constexpr double kScreenPixelsPerInch = 96;

  // Numbered marks are Value units apart, MarkPixels pixels on the screen; every Group-th small
  // tick (ten per mark) is a long one.
  struct TStep {
    double Value;
    int Group;
    double MarkPixels;
  };
  // The step for c pixels per unit; none for a c that is not positive and finite.
  static std::optional<TStep> ChooseStep(double pixelsPerUnit);

  TRsRuler();

  TRulerDir Direction() const { return FDirection; }
  void SetDirection(TRulerDir value);
  bool IsHorizontal() const { return FDirection == rdTop || FDirection == rdBottom; }
  bool HairLine() const { return FHairLine; }
  void SetHairLine(bool value) { Store(FHairLine, value); }
  // Pixels along the ruler; -1 for none.
  int HairLinePos() const { return FHairLinePos; }
  void SetHairLinePos(int value) { Store(FHairLinePos, value); }
  THairLineStyle HairLineStyle() const { return FHairLineStyle; }
  void SetHairLineStyle(THairLineStyle value) { Store(FHairLineStyle, value); }
  // Millimetres at the ruler's start.
  double Offset() const { return FOffset; }
  void SetOffset(double value) { Store(FOffset, value); }
  bool ShowMinus() const { return FShowMinus; }
  void SetShowMinus(bool value) { Store(FShowMinus, value); }
  // Screen pixels per millimetre.
  double ScreenDpm() const { return FScreenDpm; }
  void SetScreenDpm(double value) { Store(FScreenDpm, value); }

  void SetUnits(TRulerUnit value) override;
  // The offset expressed for another unit.
  double ConvertOffset(TRulerUnit unit) const;
  // Pixels per unit of the current unit.
  double PixelsPerUnit() const;

  // Scale, numbers and, on top, the hair line.
  void Paint(platform::TBitmap32& bitmap) override;
  // The numbers and ticks onto the scale area painted by Paint.
  void DrawScale(platform::TBitmap32& bitmap);

 private:
  // The scale area for a text height of th.
  platform::TRect ScaleArea(int th) const;
  void DrawNumbers(platform::TBitmap32& bitmap, const TStep& step, double h, int length);
  void DrawNumber(platform::TBitmap32& bitmap, int p, const std::string& text);
  void DrawTicks(platform::TBitmap32& bitmap, const TStep& step, double h, int length);
  void DrawHairLine(platform::TBitmap32& bitmap, int th) const;

  TRulerDir FDirection = rdTop;
  bool FHairLine = false;
  int FHairLinePos = -1;
  THairLineStyle FHairLineStyle = hlsLine;
  double FOffset = 0;
  bool FShowMinus = true;
  double FScreenDpm = 2.3;
};

}  // namespace engine
