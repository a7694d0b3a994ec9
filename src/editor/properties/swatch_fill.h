#pragma once

#include <memory>

#include "platform/bitmap32.h"
#include "platform/color32.h"

namespace editor {

// The page-background fill that the backgrounds tab composes and the editor reads at a drop.
struct TBackgroundFill {
  bool Plain = true;
  platform::TColor Color = 0;  // the plain colour
  bool TwoColors = false;      // else the preset palette
  platform::TColor32 Color1 = 0xFF000000, Color2 = 0xFFC0C0C0;
  int Preset = 0, Direction = 0, FillMethod = 0;
};

// The colour swatch frame's state: a plain colour, a two-colour gradient or a preset gradient,
// and what its 50 x 50 swatch shows. It changes no document.
class TSwatchFill {
 public:
  enum class TChoice { Plain, TwoColors, Preset };
  static constexpr int kSwatchSize = 50;

  TChoice Choice() const { return FChoice; }
  platform::TColor PlainColor() const { return FPlain; }
  platform::TColor StartColor() const { return FStart; }
  platform::TColor EndColor() const { return FEnd; }
  int Preset() const { return FPreset; }
  int Direction() const { return FDirection; }
  int FillMethod() const { return FFillMethod; }

  void ChoosePlain() { FChoice = TChoice::Plain; }
  void ChooseTwoColors() { FChoice = TChoice::TwoColors; }
  void ChoosePreset() { FChoice = TChoice::Preset; }
  // Colours from the dialog (alpha dropped).
  void SetPlainColor(platform::TColor color);
  void SetStartColor(platform::TColor color);
  void SetEndColor(platform::TColor color);
  void SetPreset(int index);
  void SetDirection(int index) { SetGradientList(FDirection, index); }
  void SetFillMethod(int index) { SetGradientList(FFillMethod, index); }

  TBackgroundFill Offer() const;
  // The swatch: the plain colour, or the gradient rendered on a rounded rectangle.
  std::unique_ptr<platform::TBitmap32> Swatch() const;

 private:
  void SetGradientList(int& field, int index);

  TChoice FChoice = TChoice::Plain;
  platform::TColor FPlain = 0, FStart = 0, FEnd = 0xC0C0C0;
  int FPreset = 0, FDirection = 0, FFillMethod = 0;
};

}  // namespace editor
