/*
 * Checks what dropping text boxes, picture boxes and background colours does to the current page.
 * Boxes are added at the drop point and left selected, and a dropped text box also returns which
 * focus has to follow. Colours take two steps: the zone is decided first, with a question if
 * needed, and is then passed on with the fill. The tests look at the shapes or backgrounds and at
 * the undo list, which the fixture empties after building the album.
 */
#include "editor/window/resource_drops.h"

#include <gtest/gtest.h>

#include <string>

#include "album/album_test_support.h"
#include "album/effects/gradient_effect.h"
#include "album/shapes/background.h"
#include "album/shapes/bitmap_shape.h"
#include "album/shapes/bubble_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/facade/application_facade_he.h"

namespace {

using editor::TDropFocus;
using editor::TResourceDrops;

class ResourceDropsTest : public albumtest::AlbumTest {
 protected:
  // The album of the page kinds with the current page at index.
  void Album(const std::vector<std::string>& kinds, int index) {
    NewDocument();
    albumtest::AddPages(Document(), kinds);
    Document().SetCurrentPageIndex(index);
    // Building the pages must not count as a user's step, because the tests read the undo caption
    // and count.
    Document().ClearUndo();
  }
  album::TPage& Current() { return *Document().GetCurrentPage(); }
  // Null when nothing is selected, so a drop that forgets to select its shape fails the type
  // checks.
  engine::TdtpShape* Selected() {
    return Document().GetSelectedCount() > 0 ? Document().GetSelectedShape(0) : nullptr;
  }
  // The index is the zone: 0 is the left background of a spread and 1 the right one.
  album::TBackGround& Background(int zone) { return *Current().GetBackground(zone); }

  editor::ApplicationFacadeHE Facade;
  TResourceDrops Drops{Facade};
  platform::TBitmap32 Swatch{TResourceDrops::kSwatchSide, TResourceDrops::kSwatchSide};
};

// Gives each row of a table a plain function pointer to its type check. A null shape yields false.
template <class T>
bool Is(const engine::TdtpShape* shape) {
  return dynamic_cast<const T*>(shape) != nullptr;
}

TEST_F(ResourceDropsTest, ATextBoxIsPlacedAtTheDropPointSelectedAndFocusedAfterwards) {
  const struct {
    int kind;
    TDropFocus focus;
    bool (*is)(const engine::TdtpShape*);
  } cases[] = {
      {0, TDropFocus::MemoText, Is<album::TMemoShape>},
      {1, TDropFocus::TextContent, Is<album::TTextShape>},
      {2, TDropFocus::BubbleText, Is<album::TBubbleShape>},
  };
  for (const auto& c : cases) {
    // The album is rebuilt for each kind, and the drop goes to the second page, so a box put on
    // the first page would be missed by the count.
    Album({"P", "P"}, 1);
    const int before = Current().GetShapeCount();
    EXPECT_EQ(Drops.DropTextBox(Document(), c.kind, {40, 30}), c.focus) << c.kind;
    ASSERT_EQ(Current().GetShapeCount(), before + 1) << c.kind;
    engine::TdtpShape* shape = Selected();
    ASSERT_TRUE(c.is(shape)) << c.kind;
    EXPECT_FLOAT_EQ(shape->DocLeft(), 40) << c.kind;
    EXPECT_FLOAT_EQ(shape->DocTop(), 30) << c.kind;
    EXPECT_GT(shape->DocWidth(), 10) << "sized for the page";
    EXPECT_EQ(Document().GetUndoCaption(), "Añadir texto") << c.kind;
    // A single undo has to take back both the adding and the sizing of the box.
    Document().Undo();
    EXPECT_EQ(Current().GetShapeCount(), before) << "one undo step, kind " << c.kind;
  }
}

TEST_F(ResourceDropsTest, ADroppedMemoIsNotOldStyle) {
  Album({"P"}, 0);
  Drops.DropTextBox(Document(), 0, {5, 5});
  EXPECT_FALSE(dynamic_cast<album::TMemoShape&>(*Selected()).OldStyle());
}

TEST_F(ResourceDropsTest, APictureBoxIsAnEmptySquareAQuarterOfThePageWide) {
  Album({"P"}, 0);
  Drops.DropPictureBox(Document(), {12, 8});
  auto* frame = dynamic_cast<album::TBitmapShape*>(Selected());
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->GetEmpty());
  EXPECT_FLOAT_EQ(frame->DocLeft(), 12);
  // The side comes from the page's width alone, and the height follows it, whatever the shape of
  // the page.
  EXPECT_FLOAT_EQ(frame->DocWidth(), Current().DocWidth() / 4);
  EXPECT_FLOAT_EQ(frame->DocHeight(), frame->DocWidth());
  EXPECT_EQ(Document().GetUndoCaption(), "Añadir imagen");
}

TEST_F(ResourceDropsTest, TheZoneQuestionIsAskedOnlyWhenBothHalvesAreEditable) {
  // In the rows without a question, the prepared answer differs from the expected zone: "NE" would
  // answer 0 but must give 1, its one editable half. An answer used by mistake would therefore
  // show.
  const struct {
    const char* kind;
    int answer;
    bool asked;
    int zone;
  } cases[] = {
      {"P", 1, false, 0}, {"NE", 0, false, 1},  {"EN", 1, false, 0},
      {"EE", 1, true, 1}, {"EE", -1, true, -1},
  };
  for (const auto& c : cases) {
    Album({"P", c.kind}, 1);
    bool asked = false;
    // The question gets the page concerned and whether it is a cover. Its answer is returned
    // unchanged, including -1 for a cancelled question.
    const int zone = TResourceDrops::ColourZone(Document(), Swatch,
                                                [&](album::TPage& page, const auto&, bool cover) {
                                                  asked = true;
                                                  EXPECT_EQ(&page, &Current());
                                                  EXPECT_FALSE(cover);
                                                  return c.answer;
                                                });
    EXPECT_EQ(asked, c.asked) << c.kind;
    EXPECT_EQ(zone, c.zone) << c.kind << " " << c.answer;
  }
}

TEST_F(ResourceDropsTest, APlainColourBecomesTheZonesBackgroundInOneUndoStep) {
  Album({"P", "EE"}, 1);
  const platform::TColor32 left = Background(0).BackColor();
  editor::TBackgroundFill fill;
  fill.Color = 0x00112233;
  Drops.ApplyColour(Document(), 1, fill);
  // The plain colour arrives with red and blue in the opposite order and no alpha: 0x00112233 is
  // stored as 0xFF332211, opaque and with the outer bytes swapped.
  EXPECT_EQ(Background(1).BackColor(), 0xFF332211u);
  EXPECT_EQ(Background(0).BackColor(), left);
  // A plain fill must not leave a gradient on the background, which would cover the colour.
  EXPECT_FALSE(Background(1).FindEffect<album::TGradientEffect>());
  EXPECT_EQ(Document().GetUndoCaption(), "Cambiar color de fondo");
}

TEST_F(ResourceDropsTest, AGradientCarriesTheFramesListsAndOpaqueColours) {
  Album({"P"}, 0);
  editor::TBackgroundFill fill;
  fill.Plain = false;
  fill.TwoColors = true;
  // Gradient colours, unlike the plain one, keep their byte order, and only the alpha is forced to
  // opaque: 0x00102030 becomes 0xFF102030, and the half-transparent 0x80405060 becomes 0xFF405060.
  fill.Color1 = 0x00102030;
  fill.Color2 = 0x80405060;
  // Direction, method and preset have different values, so that two fields exchanged on the way to
  // the effect would be noticed.
  fill.Direction = 3;
  fill.FillMethod = 2;
  fill.Preset = 5;
  Drops.ApplyColour(Document(), 0, fill);
  album::TGradientEffect* gradient = Background(0).FindEffect<album::TGradientEffect>();
  ASSERT_TRUE(gradient);
  EXPECT_EQ(gradient->Data().paletteMethod(), engine::pmTwoColors);
  EXPECT_EQ(gradient->Data().Color1(), 0xFF102030u);
  EXPECT_EQ(gradient->Data().Color2(), 0xFF405060u);
  EXPECT_EQ(gradient->Data().Direction(), 3);
  EXPECT_EQ(gradient->Data().FillMethod(), 2);
  EXPECT_EQ(gradient->Data().Preset(), 5);
}

TEST_F(ResourceDropsTest, ACoverTakesTheColourOverItsWholeSpread) {
  Album({"DC", "EE"}, 0);
  editor::TBackgroundFill fill;
  fill.Color = 0x000000FF;
  // Zone 1 is passed, yet on a cover the colour lands on background 0. With the bytes swapped,
  // 0x000000FF is stored as 0xFFFF0000.
  Drops.ApplyColour(Document(), 1, fill);
  EXPECT_EQ(Background(0).BackColor(), 0xFFFF0000u) << "zone 2 is the first background";
}

TEST_F(ResourceDropsTest, ACancelledQuestionChangesNothing) {
  Album({"P", "EE"}, 1);
  const platform::TColor32 before = Background(1).BackColor();
  editor::TBackgroundFill fill;
  fill.Color = 0x00123456;
  // -1 is what ColourZone hands on when the question is cancelled. Callers can pass it straight
  // through, and no empty undo step is left behind.
  Drops.ApplyColour(Document(), -1, fill);
  EXPECT_EQ(Background(1).BackColor(), before);
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

}  // namespace
