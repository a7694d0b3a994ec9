#pragma once

#include <string_view>
#include <vector>

#include "platform/color32.h"

namespace editor {

// Items of the colour palette: 0..39 the named colours, 40..64 the system colours, and these.
inline constexpr int kNoCell = -1, kCustomCell = -2, kDefaultCell = -3;
inline constexpr int kNamedColorCount = 40, kSystemColorCount = 25;
inline constexpr int kPaletteCellSize = 18, kPaletteColumns = 8;
inline constexpr int kCombRadius = 63, kCombCellRadius = 11;

struct TPaletteEntry {
  std::string_view Name;
  platform::TColor Color;  // named: RGB as 0x00BBGGRR; system: the system-colour value
};

// The 65 entries: the named colours, then the system colours.
const TPaletteEntry& PaletteEntry(int index);

struct TPaletteRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
  bool Empty() const { return Right <= Left || Bottom <= Top; }
};

// One cell of the honeycomb or the grey row: its centre in palette coordinates and its colour.
struct TCombCell {
  int X = 0, Y = 0;
  platform::TColor Color = 0;
};

struct TPaletteOptions {
  bool HasDefault = false, HasCustom = false, ShowSystemColors = false;
  int Spacing = 8;  // negative counts as 0
  int Edge = 2;     // the system's edge width
  int DefaultTextWidth = 0, DefaultTextHeight = 0;
  int CustomTextWidth = 0, CustomTextHeight = 0;
};

enum class TPaletteKey { Left, Right, Up, Down, Enter, Space, Escape };

// What closing the palette gives: a colour, the default item, or nothing (cancelled).
struct TPaletteResult {
  enum class TKind { Cancelled, Color, Default } Kind = TKind::Cancelled;
  platform::TColor Color = 0;
};

// The drop-down palette of the colour picker button without a window: layout, hit tests, the
// custom colours (honeycomb, grey row, intensity), colour matching and keyboard and mouse
// handling. The widget paints what it says and forwards its events.
class TColorPalette {
 public:
  explicit TColorPalette(TPaletteOptions options = {});

  void SetOptions(TPaletteOptions options);
  const TPaletteOptions& Options() const { return FOptions; }

  // Layout, in palette client coordinates.
  int Width() const { return FWidth; }
  // Includes the custom area only while the custom item is selected.
  int Height() const;
  int CellCount() const;
  int LastCell() const { return CellCount() - 1; }
  TPaletteRect CellRect(int index) const;
  TPaletteRect DefaultRect() const { return FDefaultRect; }
  TPaletteRect CustomRect() const { return FCustomRect; }
  TPaletteRect PreviewRect() const { return FPreviewRect; }
  TPaletteRect CombRect() const { return FCombRect; }
  TPaletteRect GreyRect() const { return FGreyRect; }
  TPaletteRect SliderRect() const { return FSliderRect; }

  // The item under a point: a cell, kDefaultCell, kCustomCell or kNoCell.
  int ItemAt(int x, int y) const;

  // Custom colours, built on first need and after every intensity change.
  const std::vector<TCombCell>& Honeycomb() const;
  const std::vector<TCombCell>& GreyRow() const;
  double Intensity() const { return FIntensity; }
  void SetIntensity(double value);
  // 1-based honeycomb cell within 5 pixels of the point, else 0.
  int HoneycombCellAt(int x, int y) const;
  // 0-based grey cell whose circle holds the point, else -1.
  int GreyCellAt(int x, int y) const;

  int Selected() const { return FSelected; }
  int Hot() const { return FHot; }
  // 0 none, k > 0 the k-th honeycomb cell, -(i + 1) grey cell i.
  int CustomIndex() const { return FCustomIndex; }
  bool CustomAreaShown() const { return FSelected == kCustomCell; }
  // The colour of the marked custom cell; false when none is marked.
  bool CustomColor(platform::TColor& color) const;

  // Selects the item that shows a colour (on opening and on every change while open).
  void SyncWithColor(platform::TColor color);
  // Keys: true when the palette closes, with the result in `result`.
  bool KeyDown(TPaletteKey key, TPaletteResult& result);
  // Mouse: press and release return true when the palette closes.
  void MouseMove(int x, int y, bool leftDown);
  bool MouseDown(int x, int y, TPaletteResult& result);
  bool MouseUp(int x, int y, TPaletteResult& result);

  TPaletteResult Accept() const;

 private:
  enum class TDrag { None, Comb, Grey, Slider };

  void Layout();
  bool IsItem(int item) const;
  int MoveLeft(int current) const;
  int MoveRight(int current) const;
  int MoveUp(int current) const;
  int MoveDown(int current) const;
  int FirstOf(int a, int b, int otherwise) const;
  int Current() const { return FHot != kNoCell ? FHot : FSelected; }
  bool FindCustom(platform::TColor rgb);
  void Track(int x, int y);
  void BuildCombs() const;

  TPaletteOptions FOptions;
  int FWidth = 0, FBaseHeight = 0, FFullHeight = 0, FCellsTop = 0, FSystemTop = 0;
  TPaletteRect FDefaultRect, FCustomRect, FPreviewRect, FCombRect, FGreyRect, FSliderRect;
  int FSelected = kNoCell, FHot = kNoCell, FCustomIndex = 0;
  double FIntensity = 1.0;
  TDrag FDrag = TDrag::None;
  mutable std::vector<TCombCell> FHoneycomb, FGreyRow;
};

}  // namespace editor
