/*
 * Replaces the bitmap's pixels with a gradient. BuildPalette makes a base ramp from two colours,
 * colour stops or a preset and arranges it by the fill method into FPalette; a custom palette is
 * used as it is. PaintEffect then resamples the palette to the length the direction needs and
 * finds a pixel's colour from one key for its column and one for its row. FPaletteValid delays the
 * building until painting, and loading clears it.
 */
#include "engine/effects/dtp_gradient_effect.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "engine/effects/gradient_presets.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/round_int.h"
#include "engine/storage/xml_values.h"

namespace engine {

using platform::TColor32;

namespace {

// The values index kDirectionNames, so both must keep the same order.
enum TDirection {
  gdHorizontal,
  gdVertical,
  gdDiagonalUp,
  gdDiagonalDown,
  gdFromLeftTop,
  gdFromRightTop,
  gdFromLeftBottom,
  gdFromRightBottom,
  gdFromCenter
};

constexpr std::array<std::string_view, TdtpGradientEffect::kDirectionCount> kDirectionNames{
    "Horizontal",   "Vertical",       "DiagonalUp",      "DiagonalDown", "FromLeftTop",
    "FromRightTop", "FromLeftBottom", "FromRightBottom", "FromCenter"};
// The index is the FFillMethod value that ArrangeByFillMethod switches on. These texts are written
// to and matched in XML, so changing one stops older files from matching it.
constexpr std::array<std::string_view, TdtpGradientEffect::kFillMethodCount> kFillMethodNames{
    "Col1 to Col2", "Col2 to Col1", "Col1-Col2-Col1", "Col2-Col1-Col2"};

// The comparison is exact, including letter case; -1 lets the loader keep its current value.
template <size_t N>
int IndexOfName(const std::array<std::string_view, N>& names, const std::string& name) {
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<int>(i);
  return -1;
}

template <size_t N>
std::string NameOf(const std::array<std::string_view, N>& names, int index) {
  return index >= 0 && index < static_cast<int>(N) ? std::string(names[index]) : std::string();
}

// The ramp index of a pixel is colKey[x] + rowKey[y] or max(colKey[x], rowKey[y]).
struct TRampKeys {
  // Number of colours the ramp needs for these keys.
  int Count = 1;
  bool UseMax = false;
  std::vector<int> Cols, Rows;
};

// Stretches an axis of count pixels over length steps: 50 pixels over 100 steps start at 0, 2, 4
// and so on.
std::vector<int> SpanStarts(int length, int count) {
  std::vector<int> starts, lengths;
  DistributeEvenly(length, count, starts, lengths);
  return starts;
}

TRampKeys MakeRampKeys(int direction, int width, int height) {
  TRampKeys keys;
  keys.Cols.assign(width, 0);
  keys.Rows.assign(height, 0);
  // Both axes are stretched to the longer side, so the gradient reaches from corner to corner on a
  // bitmap that is not square.
  const int m = std::max(width, height);
  const std::vector<int> sx = SpanStarts(m, width), sy = SpanStarts(m, height);
  const bool fromRight =
      direction == gdDiagonalDown || direction == gdFromRightTop || direction == gdFromRightBottom;
  const bool fromBottom = direction == gdFromLeftBottom || direction == gdFromRightBottom;
  switch (direction) {
    case gdHorizontal:
      keys.Count = width;
      for (int x = 0; x < width; ++x) keys.Cols[x] = x;
      return keys;
    case gdVertical:
      keys.Count = height;
      for (int y = 0; y < height; ++y) keys.Rows[y] = y;
      return keys;
    case gdDiagonalUp:
    case gdDiagonalDown:
      // The two keys are added and either can reach m - 1; for a 4 by 4 bitmap the sums run from 0
      // to 6, within 8 colours.
      keys.Count = 2 * m;
      break;
    case gdFromLeftTop:
    case gdFromRightTop:
    case gdFromLeftBottom:
    case gdFromRightBottom:
      keys.Count = m;
      // Taking the larger key gives square bands that spread from the starting corner, where both
      // keys are 0.
      keys.UseMax = true;
      break;
    case gdFromCenter:
      // Keys are distances from the middle, at most about half the longer side: for a width of 4,
      // column 0 is 2 away, which needs 3 colours.
      keys.Count = m / 2 + 1;
      keys.UseMax = true;
      for (int x = 0; x < width; ++x) keys.Cols[x] = sx[std::abs(x - width / 2)];
      for (int y = 0; y < height; ++y) keys.Rows[y] = sy[std::abs(y - height / 2)];
      return keys;
    // An unknown direction leaves the keys at 0 and the count at 1, so the bitmap gets a single
    // colour.
    default:
      return keys;
  }
  // Reading the starts backwards moves index 0 to the right or bottom edge.
  for (int x = 0; x < width; ++x) keys.Cols[x] = sx[fromRight ? width - 1 - x : x];
  for (int y = 0; y < height; ++y) keys.Rows[y] = sy[fromBottom ? height - 1 - y : y];
  return keys;
}

}  // namespace

TdtpGradientEffect::TdtpGradientEffect() = default;

// Notifies through Changed only when the value differs. It stores no undo command, unlike the
// setters of the base class.
template <typename T>
void TdtpGradientEffect::Change(T& field, T value) {
  if (field == value) return;
  field = value;
  Changed();
}

void TdtpGradientEffect::SetColor1(TColor32 value) { Change(FColor1, value); }
void TdtpGradientEffect::SetColor2(TColor32 value) { Change(FColor2, value); }
void TdtpGradientEffect::SetDirection(int value) { Change(FDirection, value); }
void TdtpGradientEffect::SetFillMethod(int value) { Change(FFillMethod, value); }
void TdtpGradientEffect::SetPaletteMethod(TdtpPaletteMethodType value) {
  Change(FPaletteMethod, value);
}
void TdtpGradientEffect::SetPreset(int value) { Change(FPreset, value); }

// --- palette ---

void TdtpGradientEffect::BuildPalette() {
  // With pmCustom, FPalette is itself the source data and must not be overwritten.
  if (FPaletteMethod != pmCustom) {
    // A separate ramp is needed because ArrangeByFillMethod reads entries out of order while it
    // writes FPalette. It starts as a copy because BuildColorStopPalette leaves its target
    // untouched when there are fewer than two stops.
    TdtpPalette ramp = FPalette;
    BuildBaseRamp(ramp);
    ArrangeByFillMethod(ramp);
  }
  FPaletteValid = true;
}

void TdtpGradientEffect::BuildBaseRamp(TdtpPalette& ramp) {
  const float step = 1.0f / 255;
  // A preset index out of range falls through to the blend of two colours.
  const bool preset = FPaletteMethod == pmPreset && FPreset >= 0 && FPreset < kGradientPresetCount;
  if (preset) {
    // Overwrites the effect's own stops, so a later switch to pmColorStops starts from those of
    // the preset.
    FColorStops = GradientPresetStops(FPreset);
    // Spreads 380 to 780 nanometres over entries 0 to 255. The result lasts only if the preset has
    // fewer than two stops, since BuildColorStopPalette would otherwise replace it.
    if (FPreset == kRainbowPreset) {
      for (int i = 0; i < 256; ++i) {
        uint8_t r, g, b;
        WavelengthToRgb(380 + i * 400.0 / 255, r, g, b);
        ramp[i] = platform::Color32(r, g, b);
      }
    }
    BuildColorStopPalette(FColorStops, ramp);
  } else if (FPaletteMethod == pmColorStops) {
    BuildColorStopPalette(FColorStops, ramp);
  } else {
    for (int i = 0; i < 256; ++i)
      ramp[i] = LerpColor32(FColor1, FColor2, static_cast<float>(i) * step);
  }
}

void TdtpGradientEffect::ArrangeByFillMethod(const TdtpPalette& ramp) {
  for (int i = 0; i < 256; ++i) {
    // Methods 2 and 3 run through the ramp twice at double speed. Method 2 reads 0, 2, 4 up to 254
    // at entries 127 and 128, then back to 0; method 3 reads 255 down to 1 and up again. Unknown
    // values act like 0.
    switch (FFillMethod) {
      case 1:
        FPalette[i] = ramp[255 - i];
        break;
      case 2:
        FPalette[i] = ramp[255 - std::abs(255 - 2 * i)];
        break;
      case 3:
        FPalette[i] = ramp[std::abs(255 - 2 * i)];
        break;
      default:
        FPalette[i] = ramp[i];
        break;
    }
  }
}

// Picks n evenly spaced palette entries including both ends: n = 4 takes 0, 85, 170 and 255. A
// single colour is handled first because n - 1 would divide by zero.
std::vector<TColor32> TdtpGradientEffect::Ramp(int n) const {
  if (n <= 1) return {FPalette[0]};
  std::vector<TColor32> ramp(n);
  const double q = 255.0 / (n - 1);
  for (int i = 0; i < n; ++i) ramp[i] = FPalette[RoundInt(i * q)];
  return ramp;
}

// --- painting ---

void TdtpGradientEffect::PaintEffect(platform::TBitmap32& bitmap, const TdtpPaintInfo&) {
  if (!FPaletteValid) BuildPalette();
  if (bitmap.Empty()) return;
  const TRampKeys keys = MakeRampKeys(FDirection, bitmap.Width(), bitmap.Height());
  const bool known = FDirection >= 0 && FDirection < kDirectionCount;
  // An unknown direction paints plain FColor1, bypassing the palette.
  const std::vector<TColor32> ramp = known ? Ramp(keys.Count) : std::vector<TColor32>{FColor1};
  // Keys are capped here so that a lookup cannot run past the end of the ramp.
  const int last = static_cast<int>(ramp.size()) - 1;
  const int* cols = keys.Cols.data();
  const int* rows = keys.Rows.data();
  if (keys.UseMax)
    ReplacePixels(bitmap,
                  [&](int x, int y) { return ramp[std::min(std::max(cols[x], rows[y]), last)]; });
  else
    ReplacePixels(bitmap, [&](int x, int y) { return ramp[std::min(cols[x] + rows[y], last)]; });
}

// --- XML ---

void TdtpGradientEffect::SaveToXml(pugi::xml_node node) {
  TdtpReplacementEffect::SaveToXml(node);
  WriteColor(node, "Color1", FColor1, 0);
  WriteColor(node, "Color2", FColor2, 0);
  WriteString(node, "Direction", NameOf(kDirectionNames, FDirection));
  WriteString(node, "FillMethod", NameOf(kFillMethodNames, FFillMethod));
  WriteInteger(node, "PaletteMethod", FPaletteMethod, 0);
  // Only the data behind the current palette method is written; the two colours are saved in any
  // case.
  if (FPaletteMethod == pmPreset && FPreset >= 0 && FPreset < kGradientPresetCount)
    WriteString(node, "Preset", std::string(GradientPresetName(FPreset)));
  else if (FPaletteMethod == pmColorStops)
    SaveColorStopsToXml(FColorStops, AddNode(node, "ColorStops"));
  else if (FPaletteMethod == pmCustom)
    WritePaletteToXml(FPalette, AddNode(node, "Palette"));
}

void TdtpGradientEffect::LoadFromXml(pugi::xml_node node) {
  TdtpReplacementEffect::LoadFromXml(node);
  FColor1 = ReadColor(node, "Color1", 0);
  FColor2 = ReadColor(node, "Color2", 0);
  // An unrecognised direction or fill method keeps the present setting, whereas missing colours
  // become 0.
  const int direction = IndexOfName(kDirectionNames, ReadString(node, "Direction", ""));
  if (direction >= 0) FDirection = direction;
  const int method = IndexOfName(kFillMethodNames, ReadString(node, "FillMethod", ""));
  if (method >= 0) FFillMethod = method;
  const int32_t paletteMethod = ReadInteger(node, "PaletteMethod", 0);
  // The range is checked before the cast, so a number outside the enumeration selects two colours.
  FPaletteMethod = paletteMethod >= pmTwoColors && paletteMethod <= pmCustom
                       ? static_cast<TdtpPaletteMethodType>(paletteMethod)
                       : pmTwoColors;
  if (FPaletteMethod == pmPreset) {
    const int preset = FindGradientPreset(ReadString(node, "Preset", ""));
    if (preset >= 0) FPreset = preset;
  } else if (FPaletteMethod == pmColorStops) {
    LoadColorStopsFromXml(FColorStops, FindNode(node, "ColorStops"));
  } else if (FPaletteMethod == pmCustom) {
    ReadPaletteFromXml(FPalette, FindNode(node, "Palette"));
  }
  // Makes the next paint rebuild the palette from the loaded settings.
  FPaletteValid = false;
}

std::string TdtpGradientEffect::DirectionName(int index) { return NameOf(kDirectionNames, index); }

std::string TdtpGradientEffect::FillMethodName(int index) {
  return NameOf(kFillMethodNames, index);
}

}  // namespace engine
