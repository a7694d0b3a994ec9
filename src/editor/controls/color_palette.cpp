/*
 * Holds the state of a drop-down colour palette and turns keys, mouse events and colours into a
 * selection and a result. SetOptions decides which items exist and runs Layout, whose rectangles
 * the hit tests use. FHot follows the pointer and the arrow keys, FSelected is the committed item,
 * and FCustomIndex marks a honeycomb or grey cell that counts only while kCustomCell is selected.
 * BuildCombs fills both cell lists on demand, and a change of layout or intensity empties them.
 * Accept turns the selection into the result that Enter, Space or a closing release hands back.
 */
#include "editor/controls/color_palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/color.h"
#include "platform/delphi_math.h"

namespace editor {

using platform::DelphiRound;
using platform::TColor;

namespace {

// Swaps the red and blue bytes, because TColor keeps red lowest: Brown 0x993300 becomes 0x003399.
constexpr TColor Rgb(uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// The position in this table is the item number, so reordering rows moves cells on screen. The
// named colours have to fill the first 40 places, because CellRect switches to the system block at
// index 40.
constexpr std::array<TPaletteEntry, kNamedColorCount + kSystemColorCount> kEntries{{
    {"Black", Rgb(0x000000)},
    {"Brown", Rgb(0x993300)},
    {"Olive Green", Rgb(0x333300)},
    {"Dark Green", Rgb(0x003300)},
    {"Dark Teal", Rgb(0x003366)},
    {"Dark blue", Rgb(0x000080)},
    {"Indigo", Rgb(0x333399)},
    {"Gray-80%", Rgb(0x333333)},
    {"Dark Red", Rgb(0x800000)},
    {"Orange", Rgb(0xFF6600)},
    {"Dark Yellow", Rgb(0x808000)},
    {"Green", Rgb(0x008000)},
    {"Teal", Rgb(0x008080)},
    {"Blue", Rgb(0x0000FF)},
    {"Blue-Gray", Rgb(0x666699)},
    {"Gray-50%", Rgb(0x808080)},
    {"Red", Rgb(0xFF0000)},
    {"Light Orange", Rgb(0xFF9900)},
    {"Lime", Rgb(0x99CC00)},
    {"Sea Green", Rgb(0x339966)},
    {"Aqua", Rgb(0x33CCCC)},
    {"Light Blue", Rgb(0x3366FF)},
    {"Violet", Rgb(0x800080)},
    {"Grey-40%", Rgb(0x969696)},
    {"Pink", Rgb(0xFF00FF)},
    {"Gold", Rgb(0xFFCC00)},
    {"Yellow", Rgb(0xFFFF00)},
    {"Bright Green", Rgb(0x00FF00)},
    {"Turquoise", Rgb(0x00FFFF)},
    {"Sky Blue", Rgb(0x00CCFF)},
    {"Plum", Rgb(0x993366)},
    {"Gray-25%", Rgb(0xC0C0C0)},
    {"Rose", Rgb(0xFF99CC)},
    {"Tan", Rgb(0xFFCC99)},
    {"Light Yellow", Rgb(0xFFFF99)},
    {"Light Green", Rgb(0xCCFFCC)},
    {"Light Turquoise", Rgb(0xCCFFFF)},
    {"Pale Blue", Rgb(0x99CCFF)},
    {"Lavender", Rgb(0xCC99FF)},
    {"White", Rgb(0xFFFFFF)},
    {"system color: scroll bar", platform::kSystemColorBase | 0},
    {"system color: background", platform::kSystemColorBase | 1},
    {"system color: active caption", platform::kSystemColorBase | 2},
    {"system color: inactive caption", platform::kSystemColorBase | 3},
    {"system color: menu", platform::kSystemColorBase | 4},
    {"system color: window", platform::kSystemColorBase | 5},
    {"system color: window frame", platform::kSystemColorBase | 6},
    {"system color: menu text", platform::kSystemColorBase | 7},
    {"system color: window text", platform::kSystemColorBase | 8},
    {"system color: caption text", platform::kSystemColorBase | 9},
    {"system color: active border", platform::kSystemColorBase | 10},
    {"system color: inactive border", platform::kSystemColorBase | 11},
    {"system color: application workspace", platform::kSystemColorBase | 12},
    {"system color: highlight", platform::kSystemColorBase | 13},
    {"system color: highlight text", platform::kSystemColorBase | 14},
    {"system color: button face", platform::kSystemColorBase | 15},
    {"system color: button shadow", platform::kSystemColorBase | 16},
    {"system color: gray text", platform::kSystemColorBase | 17},
    {"system color: button text", platform::kSystemColorBase | 18},
    {"system color: inactive caption text", platform::kSystemColorBase | 19},
    {"system color: button highlight", platform::kSystemColorBase | 20},
    {"system color: 3D dark shadow", platform::kSystemColorBase | 21},
    {"system color: 3D light", platform::kSystemColorBase | 22},
    {"system color: info text", platform::kSystemColorBase | 23},
    {"system color: info background", platform::kSystemColorBase | 24},
}};

struct TFraction {
  double R, G, B;
};

TFraction Lerp(TFraction a, TFraction b, double t) {
  return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// Channels have to lie in 0..1: nothing masks the bytes, so a larger value would spill into the
// next channel.
TColor ToColor(TFraction f) {
  auto byte = [](double v) { return static_cast<TColor>(DelphiRound(v * 255)); };
  return byte(f.R) | (byte(f.G) << 8) | (byte(f.B) << 16);
}

// In order of angle. Neighbours, last and first included, differ in one channel, so a blend along
// an edge passes only through the hues between them.
constexpr std::array<TFraction, 6> kCornerColors{
    {{1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}};

const double kCos30 = std::cos(std::numbers::pi / 6);

bool WithinCircle(int dx, int dy, int radius) { return dx * dx + dy * dy <= radius * radius; }

}  // namespace

// at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
// too.
const TPaletteEntry& PaletteEntry(int index) { return kEntries.at(static_cast<size_t>(index)); }

TColorPalette::TColorPalette(TPaletteOptions options) { SetOptions(options); }

// New options can remove the selected or hot item, such as cell 50 when the system colours go off;
// it then falls back to kNoCell. The options are stored before the checks because IsItem reads
// them.
void TColorPalette::SetOptions(TPaletteOptions options) {
  options.Spacing = std::max(options.Spacing, 0);
  FOptions = options;
  if (!FOptions.HasCustom && FSelected == kCustomCell) FSelected = kNoCell;
  if (!IsItem(FSelected)) FSelected = kNoCell;
  if (!IsItem(FHot)) FHot = kNoCell;
  Layout();
}

int TColorPalette::CellCount() const {
  return kNamedColorCount + (FOptions.ShowSystemColors ? kSystemColorCount : 0);
}

// Stacks the blocks downwards with y as the running edge; a block that is off adds no height. With
// Edge 2, Spacing 8 and no extra items, the width is 4 + 8 * 18 + 16 = 164, the cells start at 4
// and the base height is 4 + 90 + 4 = 98. The custom area is placed below that height even while
// hidden.
void TColorPalette::Layout() {
  const int e = FOptions.Edge, s = FOptions.Spacing;
  const int gridWidth = kPaletteColumns * kPaletteCellSize;
  const int previewSide = kPaletteCellSize + 2 * (e + 1);
  int inner = gridWidth;
  if (FOptions.HasDefault) inner = std::max(inner, FOptions.DefaultTextWidth);
  if (FOptions.HasCustom) inner = std::max(inner, FOptions.CustomTextWidth + previewSide);
  FWidth = 2 * e + inner + 2 * s;

  int y = 2 * e;
  FDefaultRect = {};
  if (FOptions.HasDefault) {
    FDefaultRect = {e + s, y, e + s + inner, y + FOptions.DefaultTextHeight + 4 * e + 2};
    y = FDefaultRect.Bottom;
  }
  FCellsTop = y;
  // 40 named colours in rows of 8 make 5 rows; the 25 system colours need 4, the last holding one
  // cell.
  y += 5 * kPaletteCellSize;
  if (FOptions.ShowSystemColors) {
    FSystemTop = y + 3 * e;
    y = FSystemTop + 4 * kPaletteCellSize;
  }
  FCustomRect = FPreviewRect = {};
  if (FOptions.HasCustom) {
    const int top = y + 3 * e;
    const int height = std::max(FOptions.CustomTextHeight + 4 * e + 2, previewSide);
    FCustomRect = {e + s, top, e + s + inner, top + height};
    const int previewTop = top + (height - previewSide) / 2;
    FPreviewRect = {FCustomRect.Right - previewSide, previewTop, FCustomRect.Right,
                    previewTop + previewSide};
    y = FCustomRect.Bottom;
  }
  FBaseHeight = y + 2 * e;

  const int side = 2 * kCombRadius, r = kCombCellRadius;
  FCombRect = {e + s, FBaseHeight, e + s + side, FBaseHeight + side};
  // Starts 4 pixels above the bottom of the honeycomb's square, so the two rectangles overlap and
  // MouseDown has to test this one first.
  FGreyRect = {FCombRect.Left, FCombRect.Bottom - 4,
               static_cast<int>(DelphiRound(kCos30 * 17 * r / 2)) + 6 * r,
               FCombRect.Bottom + 2 * r};
  FSliderRect = {FCombRect.Right, FCombRect.Top + r, FCombRect.Right + 20, FCombRect.Bottom - r};
  FFullHeight = FGreyRect.Bottom + 2 * e;
  // The cached cells hold absolute positions, which a new layout makes stale.
  FHoneycomb.clear();
  FGreyRow.clear();
}

int TColorPalette::Height() const { return CustomAreaShown() ? FFullHeight : FBaseHeight; }

// System cells restart at column 0 of their own block: index 49 is local 9, so column 1, row 1.
// Such an index needs ShowSystemColors on, as Layout sets FSystemTop only then.
TPaletteRect TColorPalette::CellRect(int index) const {
  const int e = FOptions.Edge, s = FOptions.Spacing;
  const bool system = index >= kNamedColorCount;
  const int local = system ? index - kNamedColorCount : index;
  const int left = (local % kPaletteColumns) * kPaletteCellSize + e + s;
  const int top = (local / kPaletteColumns) * kPaletteCellSize + (system ? FSystemTop : FCellsTop);
  return {left, top, left + kPaletteCellSize, top + kPaletteCellSize};
}

// kNoCell passes as valid so that SetOptions leaves an empty selection alone; FirstOf has to rule
// it out itself.
bool TColorPalette::IsItem(int item) const {
  if (item == kNoCell) return true;
  if (item == kDefaultCell) return FOptions.HasDefault;
  if (item == kCustomCell) return FOptions.HasCustom;
  return item >= 0 && item < CellCount();
}

int TColorPalette::ItemAt(int x, int y) const {
  if (FOptions.HasDefault && FDefaultRect.Contains(x, y)) return kDefaultCell;
  if (FOptions.HasCustom && FCustomRect.Contains(x, y)) return kCustomCell;
  for (int i = 0; i < CellCount(); ++i)
    if (CellRect(i).Contains(x, y)) return i;
  return kNoCell;
}

// An empty FHoneycomb stands for both lists, so they have to be cleared together: clearing it
// alone would append a second grey row, and clearing FGreyRow alone would leave that row empty.
// The honeycomb gets its centre and 6 sectors of 1 + 2 + 3 + 4 + 5 + 6 cells, 127 in all.
void TColorPalette::BuildCombs() const {
  if (!FHoneycomb.empty()) return;
  const int cx = FCombRect.Left + kCombRadius, cy = FCombRect.Top + kCombRadius;
  const double d = kCombRadius * kCos30;
  // The intensity sets the grey of the centre and fades outwards; the outer ring, at scale 1,
  // keeps its pure hues.
  const TFraction centre{FIntensity, FIntensity, FIntensity};
  auto corner = [&](int j, double scale, double& x, double& y) {
    const double angle = std::numbers::pi / 3 * (j % 6);
    x = d * std::cos(angle) * scale;
    y = d * std::sin(angle) * scale;
  };
  FHoneycomb.push_back({cx, cy, ToColor(centre)});
  for (int j = 0; j < 6; ++j) {
    for (int k = 1; k <= 6; ++k) {
      // Ring 3 of sector 0 has scale 0.5: its corner lies 27 pixels right of the centre and, at
      // intensity 1, is halfway from white to magenta.
      const double scale = k / 6.0;
      double ax, ay, bx, by;
      corner(j, scale, ax, ay);
      corner(j + 1, scale, bx, by);
      const TFraction from = Lerp(centre, kCornerColors[j], scale);
      const TFraction to = Lerp(centre, kCornerColors[(j + 1) % 6], scale);
      // Stops before i == k, because that corner is the first cell of the next sector and would be
      // listed twice.
      for (int i = 0; i < k; ++i) {
        const double t = static_cast<double>(i) / k;
        FHoneycomb.push_back({cx + static_cast<int>(DelphiRound(ax + (bx - ax) * t)),
                              cy + static_cast<int>(DelphiRound(ay + (by - ay) * t)),
                              ToColor(Lerp(from, to, t))});
      }
    }
  }

  const int r = kCombCellRadius, left = FGreyRect.Left, top = FGreyRect.Top;
  const int step = static_cast<int>(DelphiRound(r * kCos30 / 2));
  const int lower = static_cast<int>(DelphiRound(1.5 * r / 2));
  FGreyRow.push_back({left + r, top + r, platform::clWhite});
  // Small cells on two staggered lines: with r = 11 the step is 5 pixels and even cells sit 8
  // lower. The levels fall from 15 * 15 = 225 to 15.
  for (int i = 1; i <= 15; ++i) {
    const TColor level = static_cast<TColor>(15 * (16 - i));
    FGreyRow.push_back({left + 3 * r + (i - 1) * step, top + 3 * (r / 4) + (i % 2 == 0 ? lower : 0),
                        level | (level << 8) | (level << 16)});
  }
  FGreyRow.push_back({left + 3 * r + 16 * step + r, top + r, platform::clBlack});
}

const std::vector<TCombCell>& TColorPalette::Honeycomb() const {
  BuildCombs();
  return FHoneycomb;
}

const std::vector<TCombCell>& TColorPalette::GreyRow() const {
  BuildCombs();
  return FGreyRow;
}

// The grey row does not depend on the intensity but goes too, since both lists are rebuilt
// together. FCustomIndex stays, so a marked honeycomb cell takes on its new colour.
void TColorPalette::SetIntensity(double value) {
  FIntensity = std::clamp(value, 0.0, 1.0);
  FHoneycomb.clear();
  FGreyRow.clear();
}

// Centres lie about 9 pixels apart and the circles have radius 5, so neighbours overlap slightly
// and the cell listed first wins.
int TColorPalette::HoneycombCellAt(int x, int y) const {
  const auto& cells = Honeycomb();
  for (size_t i = 0; i < cells.size(); ++i)
    if (WithinCircle(x - cells[i].X, y - cells[i].Y, 5)) return static_cast<int>(i) + 1;
  return 0;
}

int TColorPalette::GreyCellAt(int x, int y) const {
  const auto& cells = GreyRow();
  const int last = static_cast<int>(cells.size()) - 1;
  for (int i = 0; i <= last; ++i) {
    const int radius = (i == 0 || i == last) ? kCombCellRadius : kCombCellRadius / 2;
    if (WithinCircle(x - cells[i].X, y - cells[i].Y, radius)) return i;
  }
  return -1;
}

// Undoes the index coding: 1 is the honeycomb's centre, -1 the white grey cell. The argument is
// left untouched when nothing is marked.
bool TColorPalette::CustomColor(TColor& color) const {
  if (FCustomIndex > 0) {
    color = Honeycomb()[FCustomIndex - 1].Color;
    return true;
  }
  if (FCustomIndex < 0) {
    color = GreyRow()[-FCustomIndex - 1].Color;
    return true;
  }
  return false;
}

void TColorPalette::SyncWithColor(TColor color) {
  FSelected = kNoCell;
  if (color == platform::clNone) return;
  if (color == platform::clDefault) {
    if (FOptions.HasDefault) FSelected = kDefaultCell;
    return;
  }
  // A system colour is matched by its own value first, so that it does not land on a named cell
  // with the same RGB.
  if (FOptions.ShowSystemColors && (color & platform::kSystemColorBase)) {
    for (int i = kNamedColorCount; i < CellCount(); ++i)
      if (kEntries[i].Color == color) {
        FSelected = i;
        return;
      }
  }
  // The lowest index wins among equal colours. A system colour without a cell of its own is
  // matched here by the RGB it resolves to.
  const TColor rgb = platform::ColorToRGB(color);
  for (int i = 0; i < CellCount(); ++i)
    if (platform::ColorToRGB(kEntries[i].Color) == rgb) {
      FSelected = i;
      return;
    }
  if (FOptions.HasCustom && FindCustom(rgb)) FSelected = kCustomCell;
}

// The grey row is searched before the honeycomb.
bool TColorPalette::FindCustom(TColor rgb) {
  const auto& grey = GreyRow();
  for (size_t i = 0; i < grey.size(); ++i)
    if (grey[i].Color == rgb) {
      // Grey 0x2D2D2D has level 45 = 15 * (16 - 13), so it is grey cell 13 and is stored as -14.
      FCustomIndex = -static_cast<int>(i) - 1;
      return true;
    }
  // These are the colours of the current intensity, so a colour found at one setting may be missed
  // at another.
  const auto& comb = Honeycomb();
  for (size_t i = 0; i < comb.size(); ++i)
    if (comb[i].Color == rgb) {
      FCustomIndex = static_cast<int>(i) + 1;
      return true;
    }
  return false;
}

int TColorPalette::FirstOf(int a, int b, int otherwise) const {
  if (a != kNoCell && IsItem(a)) return a;
  if (b != kNoCell && IsItem(b)) return b;
  return otherwise;
}

// The items form a ring: default, cells, custom, then default again. Items that are switched off
// are passed over, so cell 0 with neither of them leads to the last cell.
int TColorPalette::MoveLeft(int current) const {
  if (current == kCustomCell || current == kNoCell) return LastCell();
  if (current == kDefaultCell) return FirstOf(kCustomCell, kNoCell, LastCell());
  if (current == 0) return FirstOf(kDefaultCell, kCustomCell, LastCell());
  return current - 1;
}

int TColorPalette::MoveRight(int current) const {
  if (current == kDefaultCell || current == kNoCell) return 0;
  if (current == kCustomCell) return FirstOf(kDefaultCell, kNoCell, 0);
  if (current == LastCell()) return FirstOf(kCustomCell, kDefaultCell, 0);
  return current + 1;
}

int TColorPalette::MoveUp(int current) const {
  if (current == kCustomCell || current == kNoCell) return LastCell();
  if (current == kDefaultCell) return FirstOf(kCustomCell, kNoCell, LastCell());
  if (current < kPaletteColumns) return FirstOf(kDefaultCell, kCustomCell, LastCell());
  // Keeps the column across the blocks too, since 40 is a multiple of 8: cell 42 goes to 34.
  return current - kPaletteColumns;
}

int TColorPalette::MoveDown(int current) const {
  if (current == kDefaultCell || current == kNoCell) return 0;
  if (current == kCustomCell) return FirstOf(kDefaultCell, kNoCell, 0);
  // With 65 cells, 56 still moves to 64, but 57 would reach 65 and so leaves the grid.
  if (current + kPaletteColumns > LastCell()) return FirstOf(kCustomCell, kDefaultCell, 0);
  return current + kPaletteColumns;
}

// Arrows move only FHot and keep the palette open. Enter and Space commit the hot item first;
// Escape leaves FSelected as it was.
bool TColorPalette::KeyDown(TPaletteKey key, TPaletteResult& result) {
  switch (key) {
    case TPaletteKey::Enter:
    case TPaletteKey::Space:
      if (FHot != kNoCell) FSelected = FHot;
      result = Accept();
      return true;
    case TPaletteKey::Escape:
      result = {};
      return true;
    case TPaletteKey::Left:
      FHot = MoveLeft(Current());
      break;
    case TPaletteKey::Right:
      FHot = MoveRight(Current());
      break;
    case TPaletteKey::Up:
      FHot = MoveUp(Current());
      break;
    case TPaletteKey::Down:
      FHot = MoveDown(Current());
      break;
  }
  return false;
}

// System cells give their system-colour value, not an RGB. The custom item without a marked cell
// gives Cancelled; kDefaultCell and kNoCell both give Default.
TPaletteResult TColorPalette::Accept() const {
  if (FSelected >= 0) return {TPaletteResult::TKind::Color, kEntries[FSelected].Color};
  if (FSelected == kCustomCell) {
    TColor color;
    if (CustomColor(color)) return {TPaletteResult::TKind::Color, color};
    return {};
  }
  return {TPaletteResult::TKind::Default, 0};
}

void TColorPalette::MouseMove(int x, int y, bool leftDown) {
  FHot = ItemAt(x, y);
  if (leftDown && FDrag != TDrag::None) Track(x, y);
}

// A press outside the palette cancels it; inside, closing is left to MouseUp.
bool TColorPalette::MouseDown(int x, int y, TPaletteResult& result) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) {
    result = {};
    return true;
  }
  const int item = ItemAt(x, y);
  FHot = item;
  FDrag = TDrag::None;
  if (item == kNoCell && CustomAreaShown()) {
    if (FSliderRect.Contains(x, y))
      FDrag = TDrag::Slider;
    else if (FGreyRect.Contains(x, y))
      FDrag = TDrag::Grey;
    else if (FCombRect.Contains(x, y))
      FDrag = TDrag::Comb;
    // Marks the cell at once, without waiting for a move. A press on a bare spot finds FDrag at
    // None and clears the mark.
    Track(x, y);
  }
  return false;
}

// A drag stays with the area where it began.
void TColorPalette::Track(int x, int y) {
  switch (FDrag) {
    case TDrag::Slider:
      // The top gives 1 and the bottom 0: on the 104-pixel slider, 26 pixels down gives 0.75.
      // SetIntensity clamps a pointer dragged past either end.
      SetIntensity(1.0 - static_cast<double>(y - FSliderRect.Top) /
                             (FSliderRect.Bottom - FSliderRect.Top));
      break;
    case TDrag::Grey: {
      const int cell = GreyCellAt(x, y);
      FCustomIndex = cell >= 0 ? -(cell + 1) : 0;
      break;
    }
    case TDrag::Comb:
      FCustomIndex = HoneycombCellAt(x, y);
      break;
    case TDrag::None:
      FCustomIndex = 0;
      break;
  }
}

// The drag ends first, whatever follows. Releasing a honeycomb or grey drag closes the palette
// even off every cell, and Accept then reports Cancelled. A slider drag leaves it open so that a
// cell can still be picked.
bool TColorPalette::MouseUp(int x, int y, TPaletteResult& result) {
  const TDrag drag = std::exchange(FDrag, TDrag::None);
  if ((drag == TDrag::Comb || drag == TDrag::Grey) && CustomAreaShown()) {
    result = Accept();
    return true;
  }
  const int item = ItemAt(x, y);
  if (item == kNoCell || drag != TDrag::None) return false;
  FSelected = item;
  // Choosing the custom item only unfolds its area; closing waits for a cell there.
  if (item == kCustomCell) return false;
  result = Accept();
  return true;
}

}  // namespace editor
