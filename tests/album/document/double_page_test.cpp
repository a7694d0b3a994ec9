/*
 * Checks the halves of a double page and the stretching of a double cover. One fixture fills a
 * document with four pages of the kinds DC, NE, EE and EN; the tests fetch them by index, place
 * frames at chosen positions, act on the page and compare names, counts, numbers or pixels. The
 * kind decides which half is hidden, so the index a test picks matters. A second fixture builds on
 * the first and works on page 0: it sets the cover's size, adds shapes and then resizes, because
 * the result depends on where a shape lay before.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/shapes/background.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/memo_shape.h"

namespace album {
namespace {

using albumtest::AddPages;
using albumtest::Kinds;
using albumtest::Numbers;

class Spreads : public albumtest::AlbumTest {
 protected:
  Spreads() { AddPages(Document(), {"DC", "NE", "EE", "EN"}); }

  // The cast is unchecked, so the index must name a real TDoublePage. After a copy the same index
  // can mean another page.
  TDoublePage& Spread(int index) { return static_cast<TDoublePage&>(*Document().GetPage(index)); }

  // The page owns the frame. Moving the unique_ptr hands over ownership without moving the object,
  // so the reference taken beforehand stays valid as long as the page keeps the shape.
  TBitmapShape& AddFrame(TPage& page, float left, float width = 50) {
    auto frame = std::make_unique<TBitmapShape>();
    TBitmapShape& added = *frame;
    page.AddShape(std::move(frame));
    // Placed as a stored album has it, past the placement rules.
    Document().SetPagesRebuilding(true);
    added.SetDocBounds(left, 10, width, 40);
    Document().SetPagesRebuilding(false);
    return added;
  }
};

TEST_F(Spreads, TheFoldSideChoosesTheActiveHalf) {
  TDoublePage& spread = Spread(2);
  EXPECT_FLOAT_EQ(spread.GetHalfSize(), 300);
  // The fold itself, 300, still counts as the first half, and 300.5 as the second. The reported
  // fold position is where the active half starts, 0 or 300, and not the value passed in.
  spread.SetFoldSide(300);
  EXPECT_EQ(spread.ActiveHalf(), 0);
  EXPECT_FLOAT_EQ(spread.GetFoldPosition(), 0);
  spread.SetFoldSide(300.5f);
  EXPECT_EQ(spread.ActiveHalf(), 1);
  EXPECT_FLOAT_EQ(spread.GetFoldPosition(), 300);
}

TEST_F(Spreads, ClearingTheActiveHalfKeepsTheOtherHalfAndEveryText) {
  TDoublePage& spread = Spread(2);
  spread.SetShowPageNumbers(3);
  TBitmapShape& left = AddFrame(spread, 100);
  TBitmapShape& right = AddFrame(spread, 300);
  left.SetName("left");
  right.SetName("right");
  spread.ClearShapes();
  std::vector<std::string> kept;
  for (int i = 0; i < spread.GetShapeCount(); ++i)
    if (!dynamic_cast<TBackGround*>(spread.GetShapes(i)))
      kept.push_back(spread.GetShapes(i)->Name());
  // No fold side was set, and the first half is the one cleared, so "left" goes. The two unnamed
  // entries are the page number texts.
  EXPECT_EQ(kept, (std::vector<std::string>{"right", "", ""}));
  EXPECT_NE(spread.GetLogicPage(0).NumberShape(), nullptr);
  EXPECT_EQ(spread.GetBackgroundCount(), 2);
  EXPECT_NE(spread.GetBackground(0), nullptr) << "backgrounds are never cleared with a half";
}

TEST_F(Spreads, AShapeBelongsToTheHalfWhereItEnds) {
  TDoublePage& spread = Spread(2);
  // The frame runs from 250 to 350, across the fold at 300. Asked with 0, the answer is the half
  // of its end; asked with 1, the half of its start.
  TBitmapShape& straddling = AddFrame(spread, 250, 100);
  EXPECT_EQ(spread.LogicPageOfShape(straddling, 0), 1);
  EXPECT_EQ(spread.LogicPageOfShape(straddling, 1), 0);
  // From 700 to 750 the frame lies beyond the spread's width of 600, so its end is in no half and
  // the first question gives -1.
  TBitmapShape& outside = AddFrame(spread, 700);
  EXPECT_EQ(spread.LogicPageOfShape(outside, 0), -1);
  EXPECT_EQ(spread.LogicPageOfShape(outside, 1), 1);
}

TEST_F(Spreads, RevealingAHiddenHalfGivesItTwinsOfTheOtherHalf) {
  TDoublePage& end = Spread(3);
  // Pointing the frame at a picture makes it non-empty, so the empty frame found below must be the
  // twin. It sits one half further on: 100 + 300 = 400.
  albumtest::PointAt(AddFrame(end, 100), "a.jpg");
  end.EnableHiddenHalf();
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|EE");
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 3|4 5");
  std::vector<float> emptyFrames;
  for (int i = 0; i < end.GetShapeCount(); ++i) {
    auto* frame = dynamic_cast<TBitmapShape*>(end.GetShapes(i));
    if (frame && !dynamic_cast<TBackGround*>(frame) && frame->GetEmpty())
      emptyFrames.push_back(frame->DocLeft());
  }
  EXPECT_EQ(emptyFrames, (std::vector<float>{400})) << "the twin lies in the revealed half";

  TDoublePage& full = Spread(2);
  const int shapes = full.GetShapeCount();
  full.EnableHiddenHalf();
  EXPECT_EQ(full.GetShapeCount(), shapes) << "no hidden half, nothing changes";
}

TEST_F(Spreads, HidingAHalfRemovesWhatLiesOnIt) {
  TDoublePage& end = Spread(3);
  AddFrame(end, 100).SetName("first half");
  AddFrame(end, 400).SetName("hidden half");
  // The hidden half of an EN page is the second, so the frame at 400 goes and the one at 100
  // stays. The two unnamed shapes are the backgrounds.
  end.DisableHiddenHalf();
  std::vector<std::string> names;
  for (int i = 0; i < end.GetShapeCount(); ++i) names.push_back(end.GetShapes(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"", "", "first half"}));
}

TEST_F(Spreads, ACopiedSpreadKeepsItsHalvesBackgroundsAndNumbers) {
  Document().SetShowPageNumbers(3);
  Spread(1).SetSplitBackground(false);
  Document().CopyPage(1, 2);
  // The copy lands after the target; its second half counts on from the page before it.
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|NE|EN");
  // The page before the copy ends with 3. The copy's hidden first half shows 0 but uses up the 4,
  // so its second half shows 5 and the end page goes on with 6.
  EXPECT_EQ(Numbers(Document()), "0 0|0 1|2 3|0 5|6 0");
  TDoublePage& copy = Spread(3);
  EXPECT_EQ(Document().GetCurrentPage(), &copy);
  EXPECT_FALSE(copy.SplitBackground());
  EXPECT_NE(copy.GetBackground(0), nullptr);
  EXPECT_NE(copy.GetBackground(1), nullptr);
  ASSERT_NE(copy.GetLogicPage(1).NumberShape(), nullptr);
  EXPECT_EQ(copy.GetLogicPage(1).NumberShape()->Text(), "5");
  EXPECT_EQ(copy.GetLogicPage(0).NumberShape()->Text(), "");
  EXPECT_EQ(Spread(4).GetLogicPage(0).NumberShape()->Text(), "6");
}

// A copy is a new page of the album: named after the page count, at the album's resolution,
// reporting through the album, and never after the end page.
TEST_F(Spreads, ACopiedSpreadIsSetUpAsANewPageBeforeTheEndPage) {
  int painted = 0;
  Document().OnPagePainted = [&](TPage*, platform::TBitmap32&, int) { ++painted; };
  AddFrame(Spread(2), 100);
  // The target is the end page at index 3, yet the copy takes index 3 and pushes EN to 4. Its name
  // comes from the page count after the insertion, 4 + 1 = 5, and not from its index.
  Document().CopyPage(2, 3);
  EXPECT_EQ(Kinds(Document()), "DC|NE|EE|EE|EN");
  TDoublePage& copy = Spread(3);
  EXPECT_EQ(copy.Name(), "Página 5");
  EXPECT_EQ(copy.GetDotsPerInch(), 150);
  EXPECT_EQ(copy.GetShapeCount(), Spread(2).GetShapeCount()) << "its frame and two backgrounds";
  EXPECT_FLOAT_EQ(copy.GetPageWidth(), Spread(2).GetPageWidth());
  platform::TBitmap32 rendered;
  Document().RenderPageShape(copy, rendered, false, 25.4f);
  EXPECT_EQ(painted, 1) << "the album hears of its painting";
}

// A new spread takes another's layout: its four margins and an empty twin of each frame.
TEST_F(Spreads, ACopiedLayoutTakesTheMarginsAndTheFrames) {
  TDoublePage& model = Spread(2);
  model.SetMarginLeft(11);
  model.SetMarginTop(12);
  model.SetMarginRight(13);
  model.SetMarginBottom(14);
  AddFrame(model, 100);
  TDoublePage& copy = static_cast<TDoublePage&>(
      *Document().GetPage(Document().AddPage(std::make_unique<TDoublePage>())));
  copy.CopyLayoutFrom(model);
  EXPECT_EQ(std::vector<float>({copy.GetMarginLeft(), copy.GetMarginTop(), copy.GetMarginRight(),
                                copy.GetMarginBottom()}),
            std::vector<float>({11, 12, 13, 14}));
  EXPECT_EQ(copy.GetShapeCount(), model.GetShapeCount());
}

TEST_F(Spreads, WithoutAHiddenHalfHidingRemovesWhatLiesInNeitherHalf) {
  TDoublePage& full = Spread(2);
  AddFrame(full, 100).SetName("first half");
  AddFrame(full, 400).SetName("second half");
  // The halves cover 0 to 300 and 300 to 600, so this is the one frame outside both.
  AddFrame(full, 700).SetName("outside");
  full.DisableHiddenHalf();
  std::vector<std::string> names;
  for (int i = 0; i < full.GetShapeCount(); ++i) names.push_back(full.GetShapes(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"", "", "first half", "second half"}));
}

TEST_F(Spreads, ATemplateGoesIntoEachHalfInTurn) {
  TDoublePage& spread = Spread(2);
  AddFrame(spread, 100).SetName("old");
  std::vector<std::string> calls;
  // The handler records the state at the moment of the call and adds nothing itself. The count of
  // 2 is therefore the two backgrounds, which shows that "old" was gone before the first half was
  // filled.
  Document().OnApplyTemplate = [&](TPage& page, const std::string& fileName) {
    calls.push_back(fileName + ":" + std::to_string(static_cast<TDoublePage&>(page).ActiveHalf()) +
                    ":" + std::to_string(page.GetShapeCount()));
  };
  spread.ApplyTemplate("plan.xml");
  EXPECT_EQ(calls, (std::vector<std::string>{"plan.xml:0:2", "plan.xml:1:2"}))
      << "cleared first, then the first half and the second";
  Document().OnApplyTemplate = nullptr;
  EXPECT_THROW(spread.ApplyTemplate("plan.xml"), EAlbumError);
}

TEST_F(Spreads, TheFoldIsAStippleOfFourWhiteAndThreeBlackPixels) {
  struct Case {
    float width, height;
    bool vertical;
  };
  // A spread wider than tall folds along a vertical line at half its width; the square and the
  // tall one fold along a horizontal line at half their height. The pattern repeats after 4 + 3 =
  // 7 pixels, so 14 pixels show two periods.
  for (const Case& c : {Case{600, 300, true}, Case{300, 300, false}, Case{300, 600, false}}) {
    TDoublePage& spread = Spread(2);
    spread.SetDocBounds(0, 0, c.width, c.height);
    platform::TBitmap32 target(static_cast<int>(c.width), static_cast<int>(c.height));
    engine::TdtpPaintInfo info;
    info.Mode = engine::dtPrinter;
    spread.PaintTo(target, {0, 0, c.width, c.height}, true, info);
    std::string stipple;
    for (int i = 0; i < 14; ++i) {
      const int x = c.vertical ? target.Width() / 2 : i;
      const int y = c.vertical ? i : target.Height() / 2;
      stipple += target.Pixel(x, y) == platform::clWhite32   ? 'W'
                 : target.Pixel(x, y) == platform::clBlack32 ? 'B'
                                                             : '?';
    }
    EXPECT_EQ(stipple, "WWWWBBBWWWWBBB") << c.width << " x " << c.height;
  }
}

TEST_F(Spreads, RenderingKeepsThePrintedHalf) {
  struct Case {
    const char* name;
    bool firstVirtual, secondVirtual, keepVirtualCover;
    int spread;
    int keptLeft, keptWidth;  // of an 8 x 4 render, -1: whole
  };
  const Case cases[] = {
      {"virtual first kept", true, false, true, 2, 0, 4},
      {"virtual first dropped", true, false, false, 2, 4, 4},
      {"virtual second kept", false, true, true, 2, 4, 4},
      {"virtual second dropped", false, true, false, 2, 0, 4},
      {"hidden first half", false, false, false, 1, 4, 4},
      {"hidden second half", false, false, false, 3, 0, 4},
      {"both halves printed", false, false, false, 2, 0, -1},
      {"double cover", true, false, true, 0, 0, -1},
  };
  for (const Case& c : cases) {
    TDoublePage& spread = Spread(c.spread);
    spread.GetLogicPage(0).SetVirtualCover(c.firstVirtual);
    spread.GetLogicPage(1).SetVirtualCover(c.secondVirtual);
    platform::TBitmap32 render(8, 4);
    // Each pixel holds its own column number as its colour, so after the cut pixel (0, 0) tells
    // which half was kept: 0 for the left four columns, 4 for the right four.
    for (int x = 0; x < 8; ++x)
      for (int y = 0; y < 4; ++y) render.SetPixel(x, y, static_cast<platform::TColor32>(x));
    spread.RenderHalves(render, c.keepVirtualCover);
    EXPECT_EQ(render.Width(), c.keptWidth < 0 ? 8 : c.keptWidth) << c.name;
    EXPECT_EQ(render.Height(), 4) << c.name;
    EXPECT_EQ(render.Pixel(0, 0), static_cast<platform::TColor32>(c.keptLeft)) << c.name;
    spread.GetLogicPage(0).SetVirtualCover(false);
    spread.GetLogicPage(1).SetVirtualCover(false);
  }
}

class Cover : public Spreads {
 protected:
  TDoubleTapa& Tapa() { return static_cast<TDoubleTapa&>(Spread(0)); }
  // The bounds describe the shape before it is turned, as the angle is set last. Text shapes lose
  // their automatic size first, so that the given width and height hold.
  template <typename T>
  T& Add(float left, float top, float width, float height, float angle = 0) {
    auto shape = std::make_unique<T>();
    T& added = *shape;
    Tapa().AddShape(std::move(shape));
    if constexpr (std::is_base_of_v<TMemoShape, T>) added.SetAutoSize(false);
    added.SetDocBounds(left, top, width, height);
    added.SetDocAngle(angle);
    return added;
  }
  static std::string Box(const engine::TdtpShape& shape) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f,%.1f,%.1f,%.1f", shape.DocLeft(), shape.DocTop(),
                  shape.DocWidth(), shape.DocHeight());
    return text;
  }
};

TEST_F(Cover, AWiderCoverMovesTheFrontAndWidensWhatFollowsIt) {
  Tapa().SetDocBounds(0, 0, 600, 300);
  TBitmapShape& front = Add<TBitmapShape>(400, 10, 50, 40);
  TBitmapShape& back = Add<TBitmapShape>(100, 10, 50, 40);
  TBitmapShape& wide = Add<TBitmapShape>(300, 10, 60, 40);
  wide.SetVarDocWidth(true);
  TMemoShape& spine = Add<TMemoShape>(290, 100, 100, 20, 90);
  spine.SetVarDocwidth(true);
  TMemoShape& fixedSpine = Add<TMemoShape>(290, 200, 100, 20, 90);
  // The cover grows by 20, a ratio of 620 / 600. The front frame shifts by the whole 20; the wide
  // one scales, 300 to 310 and 60 to 62. The spine text is turned by 90 degrees, so its height
  // lies across the cover and takes the growth: 20 + 20 = 40.
  Tapa().ResizeCover(0, 0, 620, 300);
  EXPECT_EQ(Box(*Tapa().GetBackground(0)), "0.0,0.0,620.0,300.0");
  EXPECT_EQ(Box(front), "420.0,10.0,50.0,40.0") << "the front cover moves with its edge";
  EXPECT_EQ(Box(back), "100.0,10.0,50.0,40.0") << "the back cover stays";
  EXPECT_EQ(Box(wide), "310.0,10.0,62.0,40.0") << "scaled with the cover";
  EXPECT_NEAR(spine.DocHeight(), 40, 0.01) << "the spine text grows with the spine";
  EXPECT_NEAR(spine.DocWidth(), 100, 0.1);
  EXPECT_EQ(Box(fixedSpine), "290.0,200.0,100.0,20.0") << "starts in the back half and stays";
}

TEST_F(Cover, RotatedShapesThatFollowTheWidthGrowByTheirAngle) {
  struct Case {
    const char* name;
    float left, width;
    std::string box;
  };
  // At 45 degrees the growth of 20 shows in both sizes. Within one cover the width gains 10 x cos
  // 45 = 7.1, from 50 to 57.1, and the height 20 x sin 45 = 14.1; over the middle the width gains
  // the full 14.1, from 60 to 74.1.
  const Case cases[] = {
      {"in the back cover", 100, 50, "97.5,5.0,57.1,54.1"},
      {"in the front cover, keeping its distance from the edge", 450, 50, "465.4,5.0,57.1,54.1"},
      {"over the middle", 280, 60, "275.0,5.0,74.1,54.1"},
  };
  for (const Case& c : cases) {
    Tapa().SetDocBounds(0, 0, 600, 300);
    // Frames of earlier cases stay on the cover; each pass checks the one it has just added.
    TBitmapShape& frame = Add<TBitmapShape>(c.left, 10, c.width, 40, 45);
    frame.SetVarDocWidth(true);
    Tapa().ResizeCover(0, 0, 620, 300);
    EXPECT_EQ(Box(frame), c.box) << c.name;
  }
}

// What starts exactly at the former middle belongs to the front cover; a turned frame that
// follows the width from there straddles nothing, and with its centre on the new middle it
// keeps its distance from the right edge.
TEST_F(Cover, TheMiddleBelongsToTheFrontCover) {
  struct Case {
    const char* name;
    float width, angle;
    bool follows;
    std::string box;
  };
  // The unturned frame shifts by the whole 150, from 300 to 450. The turned one has its centre at
  // 300 + 150 / 2 = 375, half of 750, and its width gains 75 x cos 45 = 53.0, the share of a frame
  // within one cover.
  const Case cases[] = {
      {"a frame at the middle", 50, 0, false, "450.0,10.0,50.0,40.0"},
      {"a turned frame from the middle, centred on the new one", 150, 45, true,
       "415.7,-27.5,203.0,146.1"},
  };
  for (const Case& c : cases) {
    // Grown by a quarter, a ratio without rounding: the former middle is exactly 300.
    Tapa().SetDocBounds(0, 0, 600, 300);
    TBitmapShape& frame = Add<TBitmapShape>(300, 10, c.width, 40, c.angle);
    frame.SetVarDocWidth(c.follows);
    Tapa().ResizeCover(0, 0, 750, 300);
    EXPECT_EQ(Box(frame), c.box) << c.name;
  }
}

TEST_F(Cover, ARatioOfZeroMovesNothing) {
  Tapa().SetDocBounds(0, 0, 600, 300);
  TBitmapShape& frame = Add<TBitmapShape>(400, 10, 50, 40);
  frame.SetVarDocWidth(true);
  // One ratio of zero is enough to stop the call, even for a frame that follows the width.
  Tapa().ResizeShapes(0, 1);
  Tapa().ResizeShapes(1, 0);
  EXPECT_EQ(Box(frame), "400.0,10.0,50.0,40.0");
  // Growing from width 0 to 620 has no finite ratio, so the shapes must stay where they are.
  Tapa().SetDocBounds(0, 0, 0, 300);
  Tapa().ResizeCover(0, 0, 620, 300);
  EXPECT_EQ(Box(frame), "400.0,10.0,50.0,40.0") << "a cover without width has no layout";
}

}  // namespace
}  // namespace album
