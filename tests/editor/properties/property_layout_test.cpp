/*
 * Tests DecideLayout, which turns a set of facts about the selected shape and its album into the
 * tabs, controls and panels to show. Facts builds the input from a kind plus a few changes, and
 * TabLetters squeezes the tabs of the result into a short string, so a table row can state a whole
 * layout. The tables go through kinds and album situations, then panels, position editors and the
 * choice of the active tab. No document or view is involved.
 */
#include "editor/properties/property_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace editor {
namespace {

using K = TShapeKind;
using T = TPropertyTab;

// Tabs as letters in tab order, '.' for a hidden one: Encuadre, Posicion, Ajustes, Bordes,
// Sombra, Fondos, Eliminar.
std::string TabLetters(const TPropertyLayout& l) {
  // Indexed by tab position, so the letters must follow the order of the tabs and there must be
  // one for each of them. For example, "..A...T" means that only Ajustes and Eliminar are visible.
  // A new tab needs its letter here and one more character in the expected strings.
  const char letters[] = "EPABSFT";
  std::string s;
  for (int i = 0; i < kPropertyTabCount; ++i) s += l.Tabs[i] ? letters[i] : '.';
  return s;
}

// Starts from a shape in a cover album and lets the callback alter single facts, so a row names
// only what differs from that. Without a callback the std::function is empty and must not be
// called, hence the test before the call.
TLoadFacts Facts(K kind, const std::function<void(TLoadFacts&)>& change = {}) {
  TLoadFacts f;
  f.Kind = kind;
  f.CoverAlbum = true;
  if (change) change(f);
  return f;
}

// Filled by position in the table, so the order here is the meaning of the six values in a row.
// Swapping two fields would compile and silently change the expectations.
struct TFlags {
  bool Fit, Framing, Mirror, Adjust, Blur, RedEye;
};

// Trash has three states: an empty optional says that the layout takes no decision on the trash,
// which differs from false. The rows for cover albums expect it empty, and those without a cover
// expect true or false.
struct TLayoutCase {
  const char* Name;
  TLoadFacts Facts;
  const char* Tabs;
  TFlags Flags;
  std::optional<bool> Trash;
};

TEST(PropertyLayoutTest, TabsAndControlsByClassAndAlbum) {
  // Tabs and flags are decided separately, so a control can be enabled on a hidden tab: the
  // virtual frame shows no tab at all but keeps its six flags true. Rows are best read in pairs.
  // Fixed parameters switch off just the fit compared with the first row, and an old template on a
  // cover takes away just Posicion. Without a cover, the photo frame also loses Bordes and Sombra.
  const TLayoutCase cases[] = {
      {"photo frame in a cover album",
       Facts(K::PhotoFrame),
       "EPABS.T",
       {true, true, true, true, true, true},
       std::nullopt},
      {"photo frame with fixed parameters",
       Facts(K::PhotoFrame, [](auto& f) { f.FixedParams = true; }),
       "EPABS.T",
       {false, true, true, true, true, true},
       std::nullopt},
      {"empty frame with fixed frames",
       Facts(K::PhotoFrame, [](auto& f) { f.Empty = f.FixedFrames = true; }),
       ".......",
       {false, false, false, false, false, false},
       std::nullopt},
      {"empty frame",
       Facts(K::PhotoFrame, [](auto& f) { f.Empty = true; }),
       ".P....T",
       {false, false, false, false, false, false},
       std::nullopt},
      {"fixed-content frame",
       Facts(K::PhotoFrame, [](auto& f) { f.FixedContent = true; }),
       "EPABS..",
       {true, true, true, true, true, true},
       std::nullopt},
      {"virtual frame",
       Facts(K::PhotoFrame, [](auto& f) { f.Virtual = true; }),
       ".......",
       {true, true, true, true, true, true},
       std::nullopt},
      {"clipart",
       Facts(K::Clipart),
       "EPA...T",
       {false, false, true, false, true, false},
       std::nullopt},
      {"fixed-content clipart with fixed frames",
       Facts(K::Clipart, [](auto& f) { f.FixedContent = f.FixedFrames = true; }),
       "E.A...T",
       {false, false, true, false, true, false},
       std::nullopt},
      {"barcode",
       Facts(K::Barcode),
       "EPA...T",
       {false, false, true, true, true, true},
       std::nullopt},
      {"background inside",
       Facts(K::Background),
       "E.A..FT",
       {false, true, true, true, true, true},
       std::nullopt},
      {"background from the resources",
       Facts(K::Background, [](auto& f) { f.Resource = true; }),
       "E.A..FT",
       {false, false, true, true, true, false},
       std::nullopt},
      {"background without file name",
       Facts(K::Background, [](auto& f) { f.FileNameEmpty = true; }),
       "..A..FT",
       {false, true, true, true, true, false},
       std::nullopt},
      {"background on a cover",
       Facts(K::Background, [](auto& f) { f.OnCover = true; }),
       "......T",
       {false, true, false, true, true, false},
       std::nullopt},
      {"background on a cover, old template",
       Facts(K::Background, [](auto& f) { f.OnCover = f.OldTemplate = true; }),
       ".......",
       {false, true, false, true, true, false},
       std::nullopt},
      {"photo frame on a cover, old template",
       Facts(K::PhotoFrame, [](auto& f) { f.OnCover = f.OldTemplate = true; }),
       "E.ABS.T",
       {true, true, true, true, true, true},
       std::nullopt},
      {"vector shape",
       Facts(K::Forma),
       ".PA...T",
       {false, false, false, false, false, false},
       std::nullopt},
      {"memo", Facts(K::Memo), ".PA...T", {false, false, false, false, false, false}, std::nullopt},
      {"locked memo on a cover",
       Facts(K::Memo, [](auto& f) { f.OnCover = true, f.AllowMove = false; }),
       "..A...T",
       {false, false, false, false, false, false},
       std::nullopt},
      {"locked bubble on a cover",
       Facts(K::Bubble, [](auto& f) { f.OnCover = true, f.AllowMove = false; }),
       ".PA...T",
       {false, false, false, false, false, false},
       std::nullopt},
      {"calendar",
       Facts(K::Calendar),
       ".PA....",
       {false, false, false, false, false, false},
       std::nullopt},
      {"locked calendar",
       Facts(K::Calendar, [](auto& f) { f.AllowMove = false; }),
       "..A....",
       {false, false, false, false, false, false},
       std::nullopt},
      // Albums without a cover.
      {"photo frame, no cover",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false; }),
       "EPA...T",
       {true, true, true, true, true, true},
       true},
      {"photo frame from the resources, no cover",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.Resource = true; }),
       "EPA...T",
       {true, true, true, true, true, true},
       false},
      {"photo frame, no cover, old template",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.OldTemplate = true; }),
       "E.A...T",
       {true, true, true, true, true, true},
       true},
      {"empty frame, no cover, old template",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.OldTemplate = f.Empty = true; }),
       ".......",
       {false, false, false, false, false, false},
       false},
      {"fixed-content frame, no cover",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.FixedContent = true; }),
       ".PA....",
       {true, true, true, true, true, true},
       true},
      {"virtual frame, no cover",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.Virtual = true; }),
       ".P.....",
       {true, true, true, true, true, true},
       false},
      {"empty frame with fixed frames, no cover",
       Facts(K::PhotoFrame, [](auto& f) { f.CoverAlbum = false, f.Empty = f.FixedFrames = true; }),
       ".......",
       {false, false, false, false, false, false},
       false},
      {"clipart from the resources, no cover",
       Facts(K::Clipart, [](auto& f) { f.CoverAlbum = false, f.Resource = true; }),
       "EPA...T",
       {false, false, true, false, true, false},
       true},
      {"background, no cover",
       Facts(K::Background, [](auto& f) { f.CoverAlbum = false; }),
       "E.A...T",
       {false, true, true, true, true, true},
       true},
      {"fixed-content background, no cover",
       Facts(K::Background, [](auto& f) { f.CoverAlbum = false, f.FixedContent = true; }),
       ".......",
       {false, true, true, true, true, true},
       true},
      {"background, no cover, old template",
       Facts(K::Background, [](auto& f) { f.CoverAlbum = false, f.OldTemplate = true; }),
       "E.A...T",
       {false, true, true, true, true, true},
       false},
      {"memo, no cover, old template",
       Facts(K::Memo, [](auto& f) { f.CoverAlbum = false, f.OldTemplate = true; }),
       "..A...T",
       {false, false, false, false, false, false},
       true},
      {"vector shape, no cover",
       Facts(K::Forma, [](auto& f) { f.CoverAlbum = false; }),
       ".PA...T",
       {false, false, false, false, false, false},
       true},
      {"locked calendar, no cover",
       Facts(K::Calendar, [](auto& f) { f.CoverAlbum = false, f.AllowMove = false; }),
       ".PA....",
       {false, false, false, false, false, false},
       false},
  };
  for (const auto& c : cases) {
    const TPropertyLayout l = DecideLayout(c.Facts);
    EXPECT_EQ(TabLetters(l), c.Tabs) << c.Name;
    // The pager goes with the tabs: it is visible exactly when at least one is, so the expectation
    // is derived from the string, where seven dots mean none.
    EXPECT_EQ(l.PagerVisible, std::string(c.Tabs) != ".......") << c.Name;
    // Compares optionals, so an undecided trash does not pass for a disabled one.
    EXPECT_EQ(l.TrashEnabled, c.Trash) << c.Name;
    // For kinds without a bitmap the six controls must be off whatever the row says, so the Flags
    // of those rows are not read. The panel check at the end is skipped as well, since these kinds
    // do have a panel. OnePanelPerKind covers that.
    if (!IsBitmapKind(c.Facts.Kind)) {
      EXPECT_FALSE(l.FitToPhotoEnabled || l.FramingEnabled || l.MirrorEnabled ||
                   l.ImageAdjustVisible || l.BlurVisible || l.RedEyeVisible)
          << c.Name;
      continue;
    }
    EXPECT_EQ(l.FitToPhotoEnabled, c.Flags.Fit) << c.Name;
    EXPECT_EQ(l.FramingEnabled, c.Flags.Framing) << c.Name;
    EXPECT_EQ(l.MirrorEnabled, c.Flags.Mirror) << c.Name;
    EXPECT_EQ(l.ImageAdjustVisible, c.Flags.Adjust) << c.Name;
    EXPECT_EQ(l.BlurVisible, c.Flags.Blur) << c.Name;
    EXPECT_EQ(l.RedEyeVisible, c.Flags.RedEye) << c.Name;
    // The reverse rule: a bitmap kind shows none of the panels belonging to shapes, memos, texts,
    // bubbles or calendars.
    EXPECT_FALSE(l.FormaColorsVisible || l.MemoPanel || l.TextPanel || l.BubblePanel ||
                 l.CalendarPanel)
        << c.Name;
  }
}

TEST(PropertyLayoutTest, OnePanelPerKind) {
  // A diagonal table: for each of these five kinds its own panel is on and the other four are off,
  // so a panel left on by mistake fails too.
  struct {
    K Kind;
    bool Forma, Memo, Text, Bubble, Calendar;
  } const cases[] = {
      {K::Forma, true, false, false, false, false},
      {K::Memo, false, true, false, false, false},
      {K::Text, false, false, true, false, false},
      {K::Bubble, false, false, false, true, false},
      {K::Calendar, false, false, false, false, true},
  };
  for (const auto& c : cases) {
    const TPropertyLayout l = DecideLayout(Facts(c.Kind));
    // The kind is printed as a number, because a scoped enum has no stream output of its own.
    EXPECT_EQ(l.FormaColorsVisible, c.Forma) << static_cast<int>(c.Kind);
    EXPECT_EQ(l.MemoPanel, c.Memo) << static_cast<int>(c.Kind);
    EXPECT_EQ(l.TextPanel, c.Text) << static_cast<int>(c.Kind);
    EXPECT_EQ(l.BubblePanel, c.Bubble) << static_cast<int>(c.Kind);
    EXPECT_EQ(l.CalendarPanel, c.Calendar) << static_cast<int>(c.Kind);
  }
}

TEST(PropertyLayoutTest, PositionEditorsEnabling) {
  struct {
    const char* Name;
    TLoadFacts Facts;
    // Left and top share one expectation, as width and height do. A lock disables all three
    // groups, while other rules take away a single one: a text loses its size, and a memo on a
    // cover loses its angle, which a bubble on a cover keeps.
    bool LeftTop, Size, Angle;
  } const cases[] = {
      {"free frame", Facts(K::PhotoFrame), true, true, true},
      {"locked frame", Facts(K::PhotoFrame, [](auto& f) { f.AllowMove = false; }), false, false,
       false},
      {"single-line text keeps its size", Facts(K::Text), true, false, true},
      {"memo on a cover keeps its angle", Facts(K::Memo, [](auto& f) { f.OnCover = true; }), true,
       true, false},
      {"text on a cover without cover album",
       Facts(K::Text, [](auto& f) { f.OnCover = true, f.CoverAlbum = false; }), true, false, true},
      {"bubble on a cover turns", Facts(K::Bubble, [](auto& f) { f.OnCover = true; }), true, true,
       true},
  };
  for (const auto& c : cases) {
    const TPropertyLayout l = DecideLayout(c.Facts);
    EXPECT_EQ(l.LeftTopEnabled, c.LeftTop) << c.Name;
    EXPECT_EQ(l.SizeEnabled, c.Size) << c.Name;
    EXPECT_EQ(l.AngleEnabled, c.Angle) << c.Name;
  }
}

TEST(PropertyLayoutTest, ActiveTab) {
  struct {
    const char* Name;
    TLoadFacts Facts;
    // The wanted tab goes in as a fact and the layout returns the one to use. An empty frame shows
    // ".P....T", so a wish for Ajustes falls back to Posicion, the first visible tab. The memo is
    // the exception to keeping a visible tab: Eliminar is shown for it, yet Ajustes is chosen,
    // while a photo frame stays on Eliminar. With nothing visible there is no fallback, and the
    // tab comes back unchanged.
    T Active;
  } const cases[] = {
      {"a visible tab stays", Facts(K::PhotoFrame, [](auto& f) { f.ActiveTab = T::Sombra; }),
       T::Sombra},
      {"a hidden tab gives the first visible",
       Facts(K::PhotoFrame, [](auto& f) { f.Empty = true, f.ActiveTab = T::Ajustes; }),
       T::Posicion},
      {"a text leaves the delete tab for its settings",
       Facts(K::Memo, [](auto& f) { f.ActiveTab = T::Eliminar; }), T::Ajustes},
      {"a frame keeps the delete tab",
       Facts(K::PhotoFrame, [](auto& f) { f.ActiveTab = T::Eliminar; }), T::Eliminar},
      {"nothing visible keeps the tab",
       Facts(K::PhotoFrame, [](auto& f) { f.Virtual = true, f.ActiveTab = T::Bordes; }), T::Bordes},
  };
  for (const auto& c : cases) EXPECT_EQ(DecideLayout(c.Facts).ActiveTab, c.Active) << c.Name;
}

TEST(PropertyLayoutTest, NothingToEditHidesEverything) {
  // The tab passed in is returned as it was although it is hidden, so unloading a shape does not
  // lose the user's last tab.
  const TPropertyLayout l = EmptyLayout(T::Fondos);
  EXPECT_EQ(TabLetters(l), ".......");
  EXPECT_FALSE(l.PagerVisible);
  EXPECT_EQ(l.ActiveTab, T::Fondos);
}

}  // namespace
}  // namespace editor
