// The placement rules of photo frames and of the frames that inherit them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "album/document/album_error.h"
#include "album/shapes/background.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/rotated_extent.h"
#include "frame_test_support.h"

namespace album {
namespace {

// A frame class of its own, as the later album shapes derive from the photo frame.
class TDerivedFrame : public TBitmapShape {};

// A wrap-around cover of 600 x 300 mm: back cover, a 20 mm spine the user may not edit, front.
class TSpineCover : public TPage {
 public:
  TSpineCover() : TPage(3) {}
  // The bounds are derived from the page's current size: at 600 mm they run from 0 to 290, 290 to
  // 310 and 310 to 600, leaving no gap between the three.
  void LayoutLogicPages() override {
    const float w = GetPageWidth(), h = GetPageHeight();
    GetLogicPage(0).SetBounds(0, 0, w / 2 - 10, h);
    GetLogicPage(1).SetBounds(w / 2 - 10, 0, 20, h);
    GetLogicPage(2).SetBounds(w / 2 + 10, 0, w / 2 - 10, h);
  }
};

// With %g whole numbers print without decimals, so the expected boxes can be written as short
// texts.
std::string Bounds(const engine::TdtpShape& shape) {
  char text[96];
  std::snprintf(text, sizeof text, "%g,%g %gx%g", shape.DocLeft(), shape.DocTop(), shape.DocWidth(),
                shape.DocHeight());
  return text;
}

TEST(RotatedExtent, TurnsTheCornersAboutTheTopLeft) {
  struct TCase {
    float Angle;
    TRotatedExtent Expected;
  };
  const std::vector<TCase> cases = {
      {0, {0, 40, 0, 20}}, {90, {0, 20, -40, 0}}, {180, {-40, 0, -20, 0}}, {270, {-20, 0, 0, 40}}};
  // The extents are compared exactly, so quarter turns must not leave tiny remainders from sine
  // and cosine. For 90 degrees the 40 long side points up from the corner, giving y from -40 to 0
  // and x from 0 to 20.
  for (const TCase& c : cases) {
    const TRotatedExtent e = TRotatedExtent::Of(40, 20, c.Angle);
    EXPECT_EQ(
        std::vector<float>({e.MinX, e.MaxX, e.MinY, e.MaxY}),
        std::vector<float>({c.Expected.MinX, c.Expected.MaxX, c.Expected.MinY, c.Expected.MaxY}))
        << "angle " << c.Angle;
  }
}

// A single page of 600 x 300 mm with margins of 10 mm.
class Placement : public albumtest::FrameTest {
 protected:
  Placement() {
    albumtest::AddPages(Document(), {"P"});
    Document().SetCurrentPage(0);
  }
};

TEST_F(Placement, TheTurnedFrameStaysInsideTheMarginsOneMillimetreShortOnTheFarSides) {
  struct TCase {
    const char* Name;
    float Left, Top, Angle;
    const char* Expected;
  };
  // The far limit is the margin less 1 mm: 600 - 10 - 1 - 100 = 489 across and 300 - 10 - 1 - 50 =
  // 239 down. The near limit is the margin itself, 10. Turned by 90 degrees the frame reaches 100
  // above its corner, so the corner cannot go higher than 10 + 100 = 110.
  const std::vector<TCase> cases = {
      {"inside", 50, 50, 0, "50,50 100x50"},
      {"past the right margin", 550, 50, 0, "489,50 100x50"},
      {"past the bottom margin", 50, 280, 0, "50,239 100x50"},
      {"past the left margin", -20, 50, 0, "10,50 100x50"},
      {"past the top margin", 50, -5, 0, "50,10 100x50"},
      {"turned a quarter, its box above its corner", 50, 0, 90, "50,110 100x50"},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = AddFrame(0, 100, 100, 100, 50);
    Document().SetPagesRebuilding(true);
    frame.SetDocAngle(c.Angle);
    // The flag is cleared before SetDocBounds, because that is the call whose placement is being
    // compared.
    Document().SetPagesRebuilding(false);
    frame.SetDocBounds(c.Left, c.Top, 100, 50);
    EXPECT_EQ(Bounds(frame), c.Expected) << c.Name;
  }
}

// As an album is read page by page outside the persistence manager, the first page stays
// the current one.
TEST_F(Placement, AFrameKeepsToItsOwnPageWhateverPageIsCurrent) {
  albumtest::AddPages(Document(), {"EE"});
  // Page 1 is made twice as wide as the current page 0. A left of 800 would be far outside page 0
  // but fits here, and the limit becomes 1200 - 10 - 1 - 100 = 1089.
  Document().GetPage(1)->SetPageWidth(1200);
  TBitmapShape& frame = AddFrame(1, 100, 100, 100, 50);
  frame.SetDocBounds(800, 50, 100, 50);
  EXPECT_EQ(Bounds(frame), "800,50 100x50");
  frame.SetDocBounds(1150, 50, 100, 50);
  EXPECT_EQ(Bounds(frame), "1089,50 100x50") << "its own page's right margin";
}

TEST_F(Placement, AFrameLargerThanThePrintableAreaIgnoresEveryChange) {
  // The width of 590 is more than the 580 between the margins, so no position could satisfy the
  // rules. Both calls are dropped whole, the angle included.
  TBitmapShape& frame = AddFrame(0, 0, 0, 590, 50);
  frame.SetDocBounds(20, 20, 590, 50);
  frame.SetDocBoundsAngle(20, 20, 590, 50, 10);
  EXPECT_EQ(Bounds(frame), "0,0 590x50");
  EXPECT_EQ(frame.DocAngle(), 0);
}

TEST_F(Placement, SemiTransparentMarginsMayBeCoveredAndWarn) {
  Document().SetSemiTranspMargins(true);
  TBitmapShape& frame = AddFrame(0, 100, 100, 100, 50);
  frame.SetFileName(Png("photo.png", 200, 100));
  frame.SetDocBounds(550, 50, 100, 50);
  // Here the page edge is the limit instead of the margin, still 1 mm short: 600 - 1 - 100 = 499.
  // The frame then ends at 599, over the margin that starts at 590, and this is what warns.
  EXPECT_EQ(Bounds(frame), "499,50 100x50");
  EXPECT_EQ(dialogs_.Margins, 1);
  frame.SetDocBounds(100, 50, 100, 50);
  EXPECT_EQ(dialogs_.Margins, 1) << "inside the margins";
}

TEST_F(Placement, AnEmptyFrameOverTheMarginsDoesNotWarn) {
  Document().SetSemiTranspMargins(true);
  TBitmapShape& frame = AddFrame(0, 100, 100, 100, 50);
  // The box covers the left and top margins, yet without a photo there is nothing that could be
  // lost there, so the count stays at 0.
  frame.SetDocBounds(0, 0, 100, 50);
  EXPECT_EQ(Bounds(frame), "0,0 100x50");
  EXPECT_EQ(dialogs_.Margins, 0);
}

TEST_F(Placement, EveryFrameClassButBackgroundsAndTheBarCodeFollowsTheRules) {
  // The argument is a null pointer passed for its type alone; its element type selects the class
  // that AddFrame creates.
  const auto moved = [this](auto made) {
    auto& frame = AddFrame<typename decltype(made)::element_type>(0, 100, 100, 10, 10);
    // A corner of 0,0 lies in the margins, so the result tells the two groups apart: 10,10 where
    // the rules apply and 0,0 where they do not.
    frame.SetDocBounds(0, 0, 12, 12);
    return Bounds(frame);
  };
  EXPECT_EQ(moved(std::unique_ptr<TBitmapShape>()), "10,10 12x12") << "photo frame";
  EXPECT_EQ(moved(std::unique_ptr<TClipartShape>()), "10,10 12x12") << "clipart";
  EXPECT_EQ(moved(std::unique_ptr<TDerivedFrame>()), "10,10 12x12") << "a derived frame class";
  EXPECT_EQ(moved(std::unique_ptr<TBarcodeShape>()), "0,0 12x12") << "bar code";
  TPage& page = *Document().GetPage(0);
  // The background follows the page to its full new size, margins included, so it must stay
  // outside the placement rules.
  page.SetDocBounds(0, 0, 500, 250);
  EXPECT_EQ(Bounds(*page.GetBackground(0)), "0,0 500x250") << "background";
}

TEST_F(Placement, TheBarCodeTakesTheAlbumsPlaceForItEvenInTheEditor) {
  // Switching the copy-paste manager off is what puts the document in the editor's state, where a
  // locked frame normally refuses new bounds. The bar code must get its place regardless.
  Document().SetUseCopyPasteManager(false);
  Document().SetPageBarcode({true, 2, 3, 30, 5});
  const TBarcodeShape* code = Document().GetPage(0)->GetLogicPage(0).BarcodeShape();
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(Bounds(*code), "2,3 30x5") << "inside the margins, locked";
  EXPECT_FALSE(code->AllowMove());
}

TEST_F(Placement, BulkWorkPlacesAsGiven) {
  TBitmapShape& frame = AddFrame(0, 100, 100, 100, 50);
  // During bulk work the box is taken unchanged, so the caller is responsible for its position;
  // the same box would otherwise be pushed to 10,10.
  Document().SetBulkUpdate(true);
  frame.SetDocBounds(0, 0, 100, 50);
  Document().SetBulkUpdate(false);
  EXPECT_EQ(Bounds(frame), "0,0 100x50");
}

TEST_F(Placement, TheEditorLeavesALockedFrameAlone) {
  Document().SetUseCopyPasteManager(false);
  TBitmapShape& frame = AddFrame(0, 100, 100, 100, 50);
  // In the editor the lock blocks both ways of setting bounds, and the turn of 30 degrees is
  // refused with the rest.
  frame.SetFixedParams(true);
  frame.SetDocBounds(50, 50, 100, 50);
  frame.SetDocBoundsAngle(50, 50, 100, 50, 30);
  EXPECT_EQ(Bounds(frame), "100,100 100x50");
  Document().SetUseCopyPasteManager(true);
  frame.SetDocBounds(50, 50, 100, 50);
  EXPECT_EQ(Bounds(frame), "50,50 100x50") << "automatic placement still moves it";
}

TEST_F(Placement, AMoveTellsThePropertyEditorAndAClipartKeepsItsProportions) {
  TClipartShape& clipart = AddFrame<TClipartShape>(0, 100, 100, 100, 50);
  int told = 0;
  clipart.OnGeometryChanged = [&told](engine::TdtpShape*) { ++told; };
  clipart.SetDocBounds(100, 100, 60, 20);
  EXPECT_EQ(told, 1);
  // The ratio follows the new box, 60 / 20 = 3, after having been 2, so later resizing keeps the
  // proportions the user just gave it.
  EXPECT_FLOAT_EQ(clipart.AspectRatio(), 3);
}

// The cover of a spine is the current page, in the editor.
class SpinePlacement : public albumtest::FrameTest {
 protected:
  // The page must be added before its middle part can be closed to editing. The manager is
  // switched off last to enter the editor's state.
  SpinePlacement() {
    Document().AddPage(std::make_unique<TSpineCover>());
    Document().GetPage(0)->GetLogicPage(1).SetEditable(false);
    Document().SetCurrentPage(0);
    Document().SetUseCopyPasteManager(false);
  }
};

TEST_F(SpinePlacement, BoundsReachingIntoTheSpineAreRefused) {
  // The spine spans 290 to 310 mm.
  struct TCase {
    const char* Name;
    float Left, Top, Width, Height;
    const char* Expected;
  };
  // Each frame starts at 150,50 and ends at 250. A right edge of 190 + 100 = 290 only touches the
  // spine and is accepted; 200 + 100 = 300 is inside it and leaves the frame where it was. The
  // fourth case grows without moving and is refused too, so the size counts as much as the
  // position.
  const std::vector<TCase> cases = {
      {"right edge at the spine", 190, 60, 100, 50, "190,60 100x50"},
      {"right part in the spine", 200, 60, 100, 50, "150,50 100x50"},
      {"across the spine onto the front", 250, 60, 100, 50, "150,50 100x50"},
      {"widened into the spine", 150, 50, 150, 50, "150,50 100x50"},
      {"on the front cover", 320, 60, 100, 50, "320,60 100x50"},
  };
  for (const TCase& c : cases) {
    TBitmapShape& frame = AddFrame(0, 150, 50, 100, 50);
    frame.SetDocBounds(c.Left, c.Top, c.Width, c.Height);
    EXPECT_EQ(Bounds(frame), c.Expected) << c.Name;
    // The same box goes in again through the call that takes an angle, which must accept and
    // refuse alike in the editor.
    frame.SetDocBoundsAngle(c.Left, c.Top, c.Width, c.Height, 0);
    EXPECT_EQ(Bounds(frame), c.Expected) << c.Name << ", with its angle";
  }
}

TEST_F(SpinePlacement, AFrameDroppedOnTheSpineGoesToTheFirstEditablePageFromTheOrigin) {
  TBitmapShape& atOrigin = AddFrame(0, 0, 0, 50, 50);
  // The box from 295 to 305 lies wholly within the spine, a different case from one that merely
  // reaches into it: it is placed elsewhere instead of refused. A frame still at the origin has no
  // earlier place to keep, so it goes to the first editable part.
  atOrigin.SetDocBounds(295, 50, 10, 10);
  EXPECT_EQ(Bounds(atOrigin), "10,10 10x10") << "with the left margin on the album's first page";
  TBitmapShape& placed = AddFrame(0, 150, 50, 50, 50);
  placed.SetDocBounds(295, 50, 10, 10);
  EXPECT_EQ(Bounds(placed), "150,50 10x10") << "keeps its place, takes the new size";
}

TEST_F(SpinePlacement, OutsideTheEditorTheSpineTakesAFrameButNotOneReachingIntoIt) {
  Document().SetUseCopyPasteManager(true);
  TBitmapShape& frame = AddFrame(0, 150, 50, 100, 50);
  frame.SetDocBounds(295, 50, 10, 10);
  EXPECT_EQ(Bounds(frame), "295,50 10x10") << "a template may place a frame on the spine";
  // This box starts on the back cover and ends at 300, inside the spine, so it is refused even
  // here, although a frame lying wholly on the spine was taken just before.
  frame.SetDocBounds(200, 60, 100, 50);
  EXPECT_EQ(Bounds(frame), "295,50 10x10");
  frame.SetDocBoundsAngle(200, 60, 100, 50, 0);
  EXPECT_EQ(Bounds(frame), "200,60 100x50") << "a turn outside the editor is not refused";
}

TEST_F(SpinePlacement, APageWithoutAnEditableLogicalPageRaises) {
  // With all three parts closed there is no editable one to send the frame to.
  for (int i = 0; i < 3; ++i) Document().GetPage(0)->GetLogicPage(i).SetEditable(false);
  TBitmapShape& frame = AddFrame(0, 0, 0, 50, 50);
  EXPECT_THROW(frame.SetDocBounds(100, 50, 10, 10), EAlbumError);
  // The exception must come before any change, so the frame keeps its old box.
  EXPECT_EQ(Bounds(frame), "0,0 50x50");
}

// A spread of 600 x 300 mm whose fold runs down the middle.
class FoldPlacement : public albumtest::FrameTest {
 protected:
  FoldPlacement() {
    albumtest::AddPages(Document(), {"EE"});
    Document().SetCurrentPage(0);
    Document().SetTemplateVersion(5);
  }
};

TEST_F(FoldPlacement, MovingAPhotoAcrossTheFoldWarnsStrictly) {
  struct TCase {
    const char* Name;
    float Left;
    int Warnings;
  };
  // The fold is at 300 and the frame is 100 wide. Left 200 ends exactly on it and left 300 starts
  // exactly on it, so neither warns; left 201 ends at 301 and does.
  const std::vector<TCase> cases = {{"on the left half", 150, 0},
                                    {"touching the fold", 200, 0},
                                    {"across it", 201, 1},
                                    {"touching it from the right", 300, 0}};
  for (const TCase& c : cases) {
    TBitmapShape& frame = AddFrame(0, 20, 50, 100, 50);
    frame.SetFileName(Png("photo.png", 400, 200));
    // The count is reset after the photo is set, so it holds what the move alone causes.
    dialogs_.Fold = 0;
    frame.SetDocBounds(c.Left, 50, 100, 50);
    EXPECT_EQ(dialogs_.Fold, c.Warnings) << c.Name;
    // This box crosses the fold by 1 mm, yet the count must not rise, because the call that takes
    // an angle gives no such warning.
    frame.SetDocBoundsAngle(201, 50, 100, 50, 0);
    EXPECT_EQ(dialogs_.Fold, c.Warnings) << c.Name << ": a turn does not warn";
  }
}

TEST_F(FoldPlacement, NoWarningWhileATemplateIsApplied) {
  TBitmapShape& frame = AddFrame(0, 20, 50, 100, 50);
  frame.SetFileName(Png("photo.png", 400, 200));
  Document().GetPage(0)->SetApplyingTemplate(true);
  // From 250 to 350 the photo clearly crosses the fold and would warn in a normal move; the flag
  // on the page silences it.
  frame.SetDocBounds(250, 50, 100, 50);
  EXPECT_EQ(dialogs_.Fold, 0);
}

}  // namespace
}  // namespace album
