/*
 * Checks the colour palette's layout, hit testing, colour matching and input handling by calling
 * TColorPalette directly with coordinates and keys. Items are numbered by cell, with kDefaultCell,
 * kCustomCell and kNoCell for the rest. SyncWithColor sets the selection, while mouse moves and
 * arrow keys set the hot item. Input calls return true once the palette is finished, with the
 * outcome in TPaletteResult. The custom item opens a further area with a honeycomb, a grey row and
 * an intensity slider, whose marked cell is held in CustomIndex.
 */
#include "editor/controls/color_palette.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/color.h"

namespace editor {
namespace {

using platform::TColor;

// TColor keeps red in the low byte, so the outer bytes of the usual RRGGBB notation are swapped:
// 0x993300 becomes 0x003399.
constexpr TColor Rgb(uint32_t rrggbb) {
  return ((rrggbb >> 16) & 0xFF) | (rrggbb & 0xFF00) | ((rrggbb & 0xFF) << 16);
}

// The fixed text sizes make the expected item heights independent of a font. Options not set here
// keep their defaults, and the layout tests count on those for the spacing.
TPaletteOptions Options(bool hasDefault, bool hasCustom, bool system) {
  TPaletteOptions o;
  o.HasDefault = hasDefault;
  o.HasCustom = hasCustom;
  o.ShowSystemColors = system;
  o.DefaultTextHeight = o.CustomTextHeight = 13;
  o.DefaultTextWidth = o.CustomTextWidth = 40;
  return o;
}

// The table holds the 40 named colours first, then the system colours at 40 to 64. System entries
// keep their system value, not the RGB it stands for.
TEST(ColorPaletteTest, TableHoldsTheNamedAndSystemColours) {
  EXPECT_EQ(PaletteEntry(0).Name, "Black");
  EXPECT_EQ(PaletteEntry(1).Color, Rgb(0x993300));
  EXPECT_EQ(PaletteEntry(31).Name, "Gray-25%");
  EXPECT_EQ(PaletteEntry(31).Color, platform::clSilver);
  EXPECT_EQ(PaletteEntry(39).Color, platform::clWhite);
  EXPECT_EQ(PaletteEntry(40).Name, "system color: scroll bar");
  EXPECT_EQ(PaletteEntry(40).Color, platform::clScrollBar);
  EXPECT_EQ(PaletteEntry(64).Name, "system color: info background");
  EXPECT_EQ(PaletteEntry(64).Color, platform::clInfoBk);
}

TEST(ColorPaletteTest, PlainLayoutIsFiveRowsOfEight) {
  TColorPalette p(Options(false, false, false));
  // Two margins of 2, eight cells of 18 and a spacing of 8 on both sides give 164. Cell 0
  // therefore starts at 2 + 8 = 10, and cell 9, in row 1 and column 1, at 28, 22.
  EXPECT_EQ(p.Width(), 2 * 2 + 8 * 18 + 2 * 8);
  EXPECT_EQ(p.Height(), 5 * 18 + 4 * 2);
  EXPECT_EQ(p.CellCount(), 40);
  for (int i = 0; i < 40; ++i) {
    const TPaletteRect r = p.CellRect(i);
    EXPECT_EQ(r.Left, (i % 8) * 18 + 2 + 8) << i;
    EXPECT_EQ(r.Top, (i / 8) * 18 + 4) << i;
    EXPECT_EQ(r.Right - r.Left, 18) << i;
  }
  EXPECT_TRUE(p.DefaultRect().Empty());
  EXPECT_TRUE(p.CustomRect().Empty());
}

// A negative spacing is treated as 0 in both the width and the cell origin, so the cells start
// right after the margin of 2.
TEST(ColorPaletteTest, NegativeSpacingCountsAsNone) {
  TPaletteOptions o = Options(false, false, false);
  o.Spacing = -5;
  TColorPalette p(o);
  EXPECT_EQ(p.Width(), 4 + 144);
  EXPECT_EQ(p.CellRect(0).Left, 2);
}

TEST(ColorPaletteTest, DefaultItemMovesTheCellsDown) {
  TColorPalette p(Options(true, false, false));
  const TPaletteRect d = p.DefaultRect();
  EXPECT_EQ(d.Left, 10);
  EXPECT_EQ(d.Top, 4);
  // The text height of 13 plus 10 gives 23, so the item ends at 27 and the first cell row begins
  // there without a gap.
  EXPECT_EQ(d.Bottom - d.Top, 13 + 8 + 2);
  EXPECT_EQ(p.CellRect(0).Top, d.Bottom);
}

TEST(ColorPaletteTest, SystemColoursGiveNineRowsWithTheLastAlone) {
  TColorPalette p(Options(false, false, true));
  EXPECT_EQ(p.CellCount(), 65);
  // A gap of 6 separates the two groups. The 25 system colours fill three rows of eight and leave
  // cell 64 alone in a fourth, which makes 5 + 4 = 9 rows.
  EXPECT_EQ(p.CellRect(40).Top, p.CellRect(39).Bottom + 3 * 2);
  EXPECT_EQ(p.CellRect(64).Left, p.CellRect(0).Left);
  EXPECT_EQ(p.CellRect(64).Top, p.CellRect(56).Bottom);
  EXPECT_EQ(p.CellRect(63).Top, p.CellRect(56).Top);
  std::set<int> rows;
  for (int i = 0; i < 65; ++i) rows.insert(p.CellRect(i).Top);
  EXPECT_EQ(rows.size(), 9u);
}

TEST(ColorPaletteTest, CustomItemAtTheBottomWithItsPreview) {
  TColorPalette p(Options(false, true, false));
  const TPaletteRect c = p.CustomRect();
  EXPECT_EQ(c.Top, p.CellRect(39).Bottom + 3 * 2);
  EXPECT_EQ(p.Height(), c.Bottom + 4);
  const TPaletteRect v = p.PreviewRect();
  EXPECT_EQ(v.Right, c.Right);
  EXPECT_EQ(v.Right - v.Left, 18 + 2 * 3);
  // Equal distances above and below keep the preview centred in the item.
  EXPECT_EQ((v.Top - c.Top), (c.Bottom - v.Bottom));
}

TEST(ColorPaletteTest, CustomAreaGeometry) {
  TColorPalette p(Options(false, true, false));
  // Height is read while the custom area is closed; the comb starts exactly where the closed
  // palette ends. The rectangles of the area can be asked for before it is shown.
  const int base = p.Height();
  const TPaletteRect comb = p.CombRect(), grey = p.GreyRect(), slider = p.SliderRect();
  EXPECT_EQ(comb.Left, 10);
  EXPECT_EQ(comb.Top, base);
  EXPECT_EQ(comb.Right - comb.Left, 126);
  EXPECT_EQ(comb.Bottom - comb.Top, 126);
  EXPECT_EQ(grey.Left, comb.Left);
  EXPECT_EQ(grey.Right, 147);
  // The grey row reaches 4 pixels up into the comb's square, so the two rectangles overlap and a
  // hit test cannot rest on them alone.
  EXPECT_EQ(grey.Top, comb.Bottom - 4);
  EXPECT_EQ(grey.Bottom, comb.Bottom + 22);
  EXPECT_EQ(slider.Left, comb.Right);
  EXPECT_EQ(slider.Right, comb.Right + 20);
  EXPECT_EQ(slider.Top, comb.Top + 11);
  EXPECT_EQ(slider.Bottom, comb.Bottom - 11);
}

// Every pixel of the palette belongs to at most one item, and each cell is found over its square.
TEST(ColorPaletteTest, HitTestFindsEveryCellAndNothingBetween) {
  for (bool system : {false, true}) {
    TColorPalette p(Options(true, true, system));
    // The scan starts 2 pixels outside and ends 2 pixels beyond the far edges, so points off the
    // palette must give kNoCell too.
    for (int y = -2; y < p.Height() + 2; ++y)
      for (int x = -2; x < p.Width() + 2; ++x) {
        int expected = kNoCell;
        if (p.DefaultRect().Contains(x, y)) expected = kDefaultCell;
        if (p.CustomRect().Contains(x, y)) expected = kCustomCell;
        for (int i = 0; i < p.CellCount(); ++i)
          if (p.CellRect(i).Contains(x, y)) expected = i;
        ASSERT_EQ(p.ItemAt(x, y), expected) << x << "," << y << " system " << system;
      }
    EXPECT_EQ(p.ItemAt(p.CellRect(0).Left, p.CellRect(0).Top), 0);
    EXPECT_EQ(p.ItemAt(p.CellRect(0).Right - 1, p.CellRect(0).Bottom - 1), 0);
    // Right and bottom edges are exclusive: cell 0 covers x from 10 to 27, and 28 already belongs
    // to cell 1.
    EXPECT_EQ(p.ItemAt(p.CellRect(0).Right, p.CellRect(0).Top), 1);
  }
}

TEST(ColorPaletteTest, SystemCellsAreNotHitWhenHidden) {
  TColorPalette shown(Options(false, false, true));
  TColorPalette hidden(Options(false, false, false));
  // The rectangle comes from the palette that shows system cells, because the same point must find
  // nothing in the one that hides them.
  const TPaletteRect r = shown.CellRect(40);
  EXPECT_EQ(shown.ItemAt(r.Left + 1, r.Top + 1), 40);
  EXPECT_EQ(hidden.ItemAt(r.Left + 1, r.Top + 1), kNoCell);
}

// Six rings around a centre give 1 + 6 * (1 + 2 + 3 + 4 + 5 + 6) = 127 cells. They are stored
// sector by sector, and within a sector from the inner ring outwards, so a change of that order
// shifts the index arithmetic used here and in the intensity test.
TEST(ColorPaletteTest, HoneycombHas127CellsWithPureOuterCorners) {
  TColorPalette p(Options(false, true, false));
  const auto& comb = p.Honeycomb();
  ASSERT_EQ(comb.size(), 127u);
  const TPaletteRect square = p.CombRect();
  EXPECT_EQ(comb[0].X, square.Left + 63);
  EXPECT_EQ(comb[0].Y, square.Top + 63);
  EXPECT_EQ(comb[0].Color, platform::clWhite);
  const TColor corners[6] = {Rgb(0xFF00FF), Rgb(0xFF0000), Rgb(0xFFFF00),
                             Rgb(0x00FF00), Rgb(0x00FFFF), Rgb(0x0000FF)};
  // Sector j's outer ring starts after the centre, 21 cells per sector and the 15 inner ones.
  for (int j = 0; j < 6; ++j) EXPECT_EQ(comb[1 + 21 * j + 15].Color, corners[j]) << j;
  // Corner 0 lies on the x axis at 63 cos 30 = 54.6 pixels.
  EXPECT_EQ(comb[16].X - comb[0].X, 55);
  EXPECT_EQ(comb[16].Y, comb[0].Y);
  // First ring, sector 0: a sixth of the way from white to magenta; 212.5 rounds to even.
  EXPECT_EQ(comb[1].Color, Rgb(0xFFD4FF));
  // One ring is a sixth of the 54.6 pixels to the corner, 9.1, which rounds to 9.
  EXPECT_EQ(comb[1].X - comb[0].X, 9);
}

// Intensity sets the centre's grey, and the other cells blend from it to the pure colours at the
// rim. With a black centre the first ring gets 255 / 6 = 42.5, rounded to even as 42, or 0x2A.
TEST(ColorPaletteTest, DarkerIntensityDarkensTheCentreNotTheCorners) {
  TColorPalette p(Options(false, true, false));
  p.SetIntensity(0);
  const auto& comb = p.Honeycomb();
  EXPECT_EQ(comb[0].Color, platform::clBlack);
  EXPECT_EQ(comb[1].Color, Rgb(0x2A002A));
  for (int j = 0; j < 6; ++j) EXPECT_NE(comb[16 + 21 * j].Color, platform::clBlack);
  EXPECT_EQ(comb[16].Color, Rgb(0xFF00FF));
  // Values above 1 are clamped to 1.
  p.SetIntensity(2);
  EXPECT_EQ(p.Intensity(), 1);
}

// A large white cell and a large black one enclose 15 small greys. The levels fall in steps of 15,
// from 225 at index 1 to 15 at index 15, and the small cells zigzag between two heights, 5 pixels
// apart in x.
TEST(ColorPaletteTest, GreyRowLevelsAndPlaces) {
  TColorPalette p(Options(false, true, false));
  const auto& grey = p.GreyRow();
  ASSERT_EQ(grey.size(), 17u);
  const int left = p.GreyRect().Left, top = p.GreyRect().Top;
  EXPECT_EQ(grey[0].Color, platform::clWhite);
  EXPECT_EQ(grey[0].X - left, 11);
  EXPECT_EQ(grey[0].Y - top, 11);
  for (int i = 1; i <= 15; ++i) {
    const TColor level = 15 * (16 - i);
    EXPECT_EQ(grey[i].Color, level | (level << 8) | (level << 16)) << i;
    EXPECT_EQ(grey[i].X - left, 33 + (i - 1) * 5) << i;
    EXPECT_EQ(grey[i].Y - top, i % 2 == 0 ? 14 : 6) << i;
  }
  EXPECT_EQ(grey[16].Color, platform::clBlack);
  EXPECT_EQ(grey[16].X - left, 33 + 80 + 11);
}

// The two lookups count differently: HoneycombCellAt returns the index plus 1 and 0 for a miss,
// GreyCellAt the plain index and -1 for a miss.
TEST(ColorPaletteTest, CombHitTests) {
  TColorPalette p(Options(false, true, false));
  const auto& comb = p.Honeycomb();
  for (size_t i = 0; i < comb.size(); ++i)
    EXPECT_EQ(p.HoneycombCellAt(comb[i].X, comb[i].Y), static_cast<int>(i) + 1) << i;
  EXPECT_EQ(p.HoneycombCellAt(comb[0].X + 5, comb[0].Y), 1);
  EXPECT_EQ(p.HoneycombCellAt(p.CombRect().Left, p.CombRect().Top), 0);
  const auto& grey = p.GreyRow();
  EXPECT_EQ(p.GreyCellAt(grey[0].X + 11, grey[0].Y), 0);
  EXPECT_EQ(p.GreyCellAt(grey[16].X, grey[16].Y - 11), 16);
  // The large cells have a radius of 11 with the edge included, so 12 pixels away is a miss.
  EXPECT_EQ(p.GreyCellAt(grey[16].X, grey[16].Y - 12), -1);
  // Small cells overlap: the lower index wins.
  EXPECT_EQ(p.GreyCellAt(grey[1].X, grey[1].Y), 1);
  EXPECT_EQ(p.GreyCellAt(grey[2].X, grey[2].Y + 5), 2);
}

struct TSyncCase {
  const char* Name;
  TPaletteOptions Opts;
  TColor Color;
  int Selected;
  // Compared just for rows that select kCustomCell. Comb cell i is i + 1, grey cell i is -(i + 1),
  // and 0 means no marked cell.
  int CustomIndex;
};

// clNone and clDefault are handled as special values. A system value picks its own entry while
// system cells are shown, even if a named colour has the same RGB; otherwise the RGB value is
// looked up, with table entries ahead of the custom area. Comb and grey colours match just when
// the custom item exists.
TEST(ColorPaletteTest, ColourMatchingOrder) {
  const TPaletteOptions all = Options(true, true, true);
  const TPaletteOptions named = Options(true, true, false);
  const TPaletteOptions noCustom = Options(true, false, false);
  const TSyncCase cases[] = {
      {"silver is Gray-25%", named, Rgb(0xC0C0C0), 31, 0},
      {"no value matches", named, Rgb(0xC0C0C1), kNoCell, 0},
      {"grey 225 is the second grey cell", named, Rgb(0xE1E1E1), kCustomCell, -2},
      {"white is named before the comb", named, platform::clWhite, 39, 0},
      {"black is named before the grey row", named, platform::clBlack, 0, 0},
      {"a comb colour", named, Rgb(0xFFD4FF), kCustomCell, 2},
      {"comb colours need the custom item", noCustom, Rgb(0xFFD4FF), kNoCell, 0},
      {"grey needs the custom item", noCustom, Rgb(0xE1E1E1), kNoCell, 0},
      {"none selects nothing", all, platform::clNone, kNoCell, 0},
      {"default selects the default item", all, platform::clDefault, kDefaultCell, 0},
      {"default without its item", Options(false, true, false), platform::clDefault, kNoCell, 0},
      {"system value selects its entry", all, platform::clBtnFace, 55, 0},
      {"system black value is still its entry", all, platform::clWindowText, 48, 0},
      {"system value hidden matches by RGB", named, platform::clBackground, 0, 0},
      {"RGB of a system colour", all, Rgb(0x0078D7), 53, 0},
      {"RGB of a system colour, hidden", named, Rgb(0x0078D7), kNoCell, 0},
  };
  for (const auto& c : cases) {
    TColorPalette p(c.Opts);
    p.SyncWithColor(c.Color);
    EXPECT_EQ(p.Selected(), c.Selected) << c.Name;
    if (c.Selected == kCustomCell) {
      EXPECT_EQ(p.CustomIndex(), c.CustomIndex) << c.Name;
      EXPECT_TRUE(p.CustomAreaShown()) << c.Name;
      TColor color = 0;
      EXPECT_TRUE(p.CustomColor(color)) << c.Name;
      // CustomColor hands back the marked cell's RGB, so the input is converted before the
      // comparison.
      EXPECT_EQ(color, platform::ColorToRGB(c.Color)) << c.Name;
    }
  }
}

// Matching a grey opens the area without a click, and the height then extends to 4 pixels below
// the grey row.
TEST(ColorPaletteTest, OpeningOnACustomColourShowsTheCustomArea) {
  TColorPalette p(Options(false, true, false));
  const int closed = p.Height();
  p.SyncWithColor(Rgb(0xE1E1E1));
  EXPECT_EQ(p.Height(), p.GreyRect().Bottom + 4);
  EXPECT_GT(p.Height(), closed);
}

// Moves inside the cells, for every cell and both cell counts.
TEST(ColorPaletteTest, ArrowKeysInsideTheCells) {
  for (bool system : {false, true}) {
    TColorPalette p(Options(true, true, system));
    const int last = p.LastCell();
    TPaletteResult result;
    for (int c = 0; c <= last; ++c) {
      // A fresh palette per key press keeps moves from adding up. Nothing is hot after
      // SyncWithColor, so the key starts from the selected cell.
      auto from = [&](TPaletteKey key) {
        TColorPalette q(Options(true, true, system));
        q.SyncWithColor(PaletteEntry(c).Color);
        EXPECT_EQ(q.Selected(), c);
        EXPECT_FALSE(q.KeyDown(key, result));
        return q.Hot();
      };
      if (c > 0) {
        EXPECT_EQ(from(TPaletteKey::Left), c - 1) << c;
      }
      if (c < last) {
        EXPECT_EQ(from(TPaletteKey::Right), c + 1) << c;
      }
      if (c >= 8) {
        EXPECT_EQ(from(TPaletteKey::Up), c - 8) << c;
      }
      // System rows continue the same eight columns, so the step of 8 also crosses the gap: 39
      // goes down to 47. With 65 cells, 57 to 63 have no cell below and are covered by the wrap
      // table.
      if (c + 8 <= last) {
        EXPECT_EQ(from(TPaletteKey::Down), c + 8) << c;
      }
    }
  }
}

struct TWrapCase {
  bool HasDefault, HasCustom, System;
  int From;
  TPaletteKey Key;
  int To;
};

// The items form a ring of default item, cells, custom item and back to the default item, and
// absent ones are skipped. Up from the first row and Left from cell 0 leave the cells at the
// front. Down leaves them at the end when c + 8 does not exist: from 57 with system colours, 65 is
// past the last cell and the custom item follows.
TEST(ColorPaletteTest, ArrowKeysWrapThroughTheItems) {
  using K = TPaletteKey;
  const int D = kDefaultCell, C = kCustomCell;
  const TWrapCase cases[] = {
      // Left
      {true, true, false, 0, K::Left, D},
      {false, true, false, 0, K::Left, C},
      {false, false, false, 0, K::Left, 39},
      {false, false, true, 0, K::Left, 64},
      {true, true, false, D, K::Left, C},
      {true, false, false, D, K::Left, 39},
      {true, true, true, C, K::Left, 64},
      {true, true, false, 8, K::Left, 7},
      // Right
      {true, true, false, 39, K::Right, C},
      {true, false, false, 39, K::Right, D},
      {false, false, false, 39, K::Right, 0},
      {true, true, true, 64, K::Right, C},
      {true, true, true, 39, K::Right, 40},
      {true, true, false, D, K::Right, 0},
      {true, true, false, C, K::Right, D},
      {false, true, false, C, K::Right, 0},
      {true, true, false, 7, K::Right, 8},
      // Up
      {true, true, false, 3, K::Up, D},
      {false, true, false, 3, K::Up, C},
      {false, false, false, 3, K::Up, 39},
      {false, false, true, 7, K::Up, 64},
      {true, true, false, D, K::Up, C},
      {true, false, true, D, K::Up, 64},
      {true, true, false, C, K::Up, 39},
      {true, true, true, 64, K::Up, 56},
      // Down
      {true, true, false, 33, K::Down, C},
      {true, false, false, 33, K::Down, D},
      {false, false, false, 33, K::Down, 0},
      {true, true, true, 33, K::Down, 41},
      {true, true, true, 57, K::Down, C},
      {true, true, true, 56, K::Down, 64},
      {true, true, false, D, K::Down, 0},
      {true, true, false, C, K::Down, D},
      {false, true, true, C, K::Down, 0},
  };
  for (const auto& c : cases) {
    TColorPalette p(Options(c.HasDefault, c.HasCustom, c.System));
    // Walk to the start item with the mouse's hot mark.
    const TPaletteRect r = c.From == D   ? p.DefaultRect()
                           : c.From == C ? p.CustomRect()
                                         : p.CellRect(c.From);
    // One pixel inside the item's corner, with no button held, so the move marks the item as hot
    // without starting a drag.
    p.MouseMove(r.Left + 1, r.Top + 1, false);
    ASSERT_EQ(p.Hot(), c.From);
    TPaletteResult result;
    EXPECT_FALSE(p.KeyDown(c.Key, result));
    EXPECT_EQ(p.Hot(), c.To) << "from " << c.From << " key " << static_cast<int>(c.Key)
                             << " default " << c.HasDefault << " custom " << c.HasCustom
                             << " system " << c.System;
  }
}

TEST(ColorPaletteTest, KeysNeverReachTheCustomItemWithoutIt) {
  TColorPalette p(Options(true, false, true));
  TPaletteResult result;
  // Cycles through the key values 0 to 3, 75 times each, so that a sequence of moves is covered
  // and not just single steps.
  for (int step = 0; step < 300; ++step) {
    const TPaletteKey key = static_cast<TPaletteKey>(step % 4);
    p.KeyDown(key, result);
    ASSERT_NE(p.Hot(), kCustomCell);
    ASSERT_FALSE(p.CustomAreaShown());
  }
}

TEST(ColorPaletteTest, EnterAcceptsTheHotItem) {
  TColorPalette p(Options(true, true, false));
  TPaletteResult result;
  // With nothing hot or selected, the first Right lands on cell 0 and the second on cell 1.
  p.KeyDown(TPaletteKey::Right, result);
  p.KeyDown(TPaletteKey::Right, result);
  ASSERT_EQ(p.Hot(), 1);
  EXPECT_TRUE(p.KeyDown(TPaletteKey::Enter, result));
  EXPECT_EQ(result.Kind, TPaletteResult::TKind::Color);
  EXPECT_EQ(result.Color, Rgb(0x993300));

  TColorPalette system(Options(false, false, true));
  system.SyncWithColor(platform::clHighlight);
  EXPECT_TRUE(system.KeyDown(TPaletteKey::Space, result));
  // Accepting a system cell returns the system value itself, not its RGB.
  EXPECT_EQ(result.Color, platform::clHighlight);
}

// Enter with neither a hot nor a selected item finishes with the default kind, even though this
// palette has no default item.
TEST(ColorPaletteTest, EnterWithNothingGivesTheDefault) {
  TColorPalette p(Options(false, false, false));
  TPaletteResult result;
  EXPECT_TRUE(p.KeyDown(TPaletteKey::Enter, result));
  EXPECT_EQ(result.Kind, TPaletteResult::TKind::Default);
}

TEST(ColorPaletteTest, EscapeCancels) {
  TColorPalette p(Options(true, true, false));
  p.SyncWithColor(platform::clWhite);
  // Starts out as a chosen colour, so the check proves that Escape overwrites the result.
  TPaletteResult result{TPaletteResult::TKind::Color, 1};
  EXPECT_TRUE(p.KeyDown(TPaletteKey::Escape, result));
  EXPECT_EQ(result.Kind, TPaletteResult::TKind::Cancelled);
}

// A click on the custom item opens its area and leaves the palette running. Enter then has no
// marked cell to return, so it finishes as cancelled instead of giving a colour.
TEST(ColorPaletteTest, CustomItemWithoutAMarkedCellGivesNothing) {
  TColorPalette p(Options(false, true, false));
  TPaletteResult result;
  const TPaletteRect c = p.CustomRect();
  EXPECT_FALSE(p.MouseDown(c.Left + 1, c.Top + 1, result));
  EXPECT_FALSE(p.MouseUp(c.Left + 1, c.Top + 1, result));
  EXPECT_TRUE(p.CustomAreaShown());
  EXPECT_TRUE(p.KeyDown(TPaletteKey::Enter, result));
  EXPECT_EQ(result.Kind, TPaletteResult::TKind::Cancelled);
}

// A press on a cell does not finish the palette; the release does. A press outside it cancels at
// once.
TEST(ColorPaletteTest, MouseReleaseOnACellAccepts) {
  TColorPalette p(Options(false, false, false));
  TPaletteResult result;
  const TPaletteRect r = p.CellRect(16);
  EXPECT_FALSE(p.MouseDown(r.Left + 3, r.Top + 3, result));
  EXPECT_TRUE(p.MouseUp(r.Left + 3, r.Top + 3, result));
  EXPECT_EQ(result.Color, Rgb(0xFF0000));
  EXPECT_TRUE(p.MouseDown(-1, 5, result));
  EXPECT_EQ(result.Kind, TPaletteResult::TKind::Cancelled);
}

TEST(ColorPaletteTest, DragsInTheCustomArea) {
  TColorPalette p(Options(false, true, false));
  TPaletteResult result;
  const TPaletteRect c = p.CustomRect();
  p.MouseDown(c.Left + 1, c.Top + 1, result);
  p.MouseUp(c.Left + 1, c.Top + 1, result);
  ASSERT_TRUE(p.CustomAreaShown());

  // The slider to the bottom: black centre.
  const TPaletteRect s = p.SliderRect();
  EXPECT_FALSE(p.MouseDown(s.Left + 5, s.Top + 2, result));
  // The drag that began on the slider goes on 30 pixels below it, and the intensity stops at 0.
  // Its release changes the shades but chooses no colour, so the palette stays open.
  p.MouseMove(s.Left + 5, s.Bottom + 30, true);
  EXPECT_EQ(p.Intensity(), 0);
  EXPECT_FALSE(p.MouseUp(s.Left + 5, s.Bottom + 30, result));
  EXPECT_EQ(p.Honeycomb()[0].Color, platform::clBlack);

  // A grey cell, then accepted.
  const TCombCell grey = p.GreyRow()[5];
  p.MouseDown(grey.X, grey.Y, result);
  EXPECT_EQ(p.CustomIndex(), -6);
  EXPECT_TRUE(p.MouseUp(grey.X, grey.Y, result));
  EXPECT_EQ(result.Color, grey.Color);

  // A comb drag stays in the comb: leaving it clears the mark.
  const TCombCell cell = p.Honeycomb()[3];
  p.MouseDown(cell.X, cell.Y, result);
  EXPECT_EQ(p.CustomIndex(), 4);
  // The pointer is now over the white grey cell, yet the mark becomes 0 and not -1, because the
  // drag belongs to the comb.
  p.MouseMove(p.GreyRow()[0].X, p.GreyRow()[0].Y, true);
  EXPECT_EQ(p.CustomIndex(), 0);
}

TEST(ColorPaletteTest, ClearingTheCustomItemClearsItsSelection) {
  TColorPalette p(Options(false, true, false));
  p.SyncWithColor(Rgb(0xE1E1E1));
  ASSERT_EQ(p.Selected(), kCustomCell);
  // SetOptions must drop a selection whose item has gone, or kCustomCell would stay selected in a
  // palette without it.
  p.SetOptions(Options(false, false, false));
  EXPECT_EQ(p.Selected(), kNoCell);
}

}  // namespace
}  // namespace editor
