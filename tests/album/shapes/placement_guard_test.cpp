#include "album/shapes/placement_guard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/document/album_error.h"
#include "album/interaction/alert_dialogs.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace album {
namespace {

using O = TPlacementOutcome;

class CountingFoldAlert : public IAlertDialogs {
 public:
  void ShowLowResolution() override {}
  void ShowFold() override { ++shown; }
  void ShowMargins() override {}
  int shown = 0;
};

// Spreads 600 x 300 with 10 mm margins; the shape on the current page, first placed at 40, 40.
class PlacementGuardTest : public albumtest::AlbumTest {
 protected:
  // Builds a new document and returns the shape it has put on the page at index current. The two
  // letters of a kind such as "EN" describe the left and right half of a spread, and N marks a
  // locked half.
  engine::TdtpShape& Shape(const std::vector<std::string>& kinds, int current = 0,
                           std::unique_ptr<engine::TdtpShape> shape = nullptr) {
    NewDocument();
    albumtest::AddPages(Document(), kinds);
    for (int k = 0; k < Document().GetPageCount(); ++k) {
      TPage& page = *Document().GetPage(k);
      page.SetMarginLeft(10);
      page.SetMarginTop(10);
      page.SetMarginRight(10);
      page.SetMarginBottom(10);
    }
    Document().SetCurrentPageIndex(current);
    Document().SetAlertDialogs(&alert_);
    if (!shape) shape = std::make_unique<engine::TdtpRectangleShape>();
    engine::TdtpShape& added = *shape;
    Document().GetCurrentPage()->AddShape(std::move(shape));
    // The guard lets requests through unchanged during bulk work, so margins and locked halves
    // cannot shift the start box.
    Document().SetBulkUpdate(true);
    added.SetDocBounds(40, 40, 100, 50);
    Document().SetBulkUpdate(false);
    return added;
  }

  // Runs the guard on the shape; placed and relocated say where the engine was asked to go.
  O Place(engine::TdtpShape& shape, const TPlacementVariant& variant,
          const TPlacementRequest& request, int* fitAttempts = nullptr) {
    // Both points go back to -1, -1 first, so that value afterwards means the callback was not
    // called.
    placed_ = relocated_ = {-1, -1};
    return TPlacementGuard(shape, variant, fitAttempts)
        .Place(
            request,
            [&](float x, float y) {
              placed_ = {x, y};
            },
            [&](float x, float y) {
              relocated_ = {x, y};
            });
  }

  CountingFoldAlert alert_;
  platform::TFloatPoint placed_{-1, -1}, relocated_{-1, -1};
};

TEST_F(PlacementGuardTest, BoxesAreClampedRefusedOrRelocated) {
  struct TCase {
    const char* name;
    std::vector<std::string> kinds;
    TPlacementVariant variant;
    bool copyPaste;
    TPlacementRequest request;
    O outcome;
    platform::TFloatPoint placed, relocated;
  };
  // Text bounds are refused when the box cannot fit, as with 590 against the 580 between the
  // margins. The vector shape is placed at 10, 10 all the same and sticks out on the right.
  const auto& line = TPlacementGuard::kTextLineBounds;
  const auto& vector = TPlacementGuard::kVectorShapeBounds;
  // At the right and bottom margins the box stops one unit short: 600 - 10 - 100 is 490 and the
  // guard answers 489; 300 - 10 - 50 is 240 and it answers 239. The start of a locked half is met
  // exactly, so a box 100 wide before a half locked from 300 goes to 200. Turned by 90 degrees the
  // box is 50 wide, hence 600 - 10 - 50 - 1 = 539.
  const std::vector<TCase> cases = {
      {"inside", {"EE"}, line, false, {100, 20, 100, 50, 0}, O::Placed, {100, 20}, {-1, -1}},
      {"past the right margin",
       {"EE"},
       line,
       false,
       {550, 20, 100, 50, 0},
       O::Placed,
       {489, 20},
       {-1, -1}},
      {"past the bottom margin",
       {"EE"},
       line,
       false,
       {100, 280, 100, 50, 0},
       O::Placed,
       {100, 239},
       {-1, -1}},
      {"past the top margin",
       {"EE"},
       line,
       false,
       {100, -20, 100, 50, 0},
       O::Placed,
       {100, 10},
       {-1, -1}},
      // At 90 degrees the corner (W, 0) lands at (0, -W): the top goes down to MT + W.
      {"turned by 90 degrees",
       {"EE"},
       line,
       false,
       {100, 20, 100, 50, 90},
       O::Placed,
       {100, 110},
       {-1, -1}},
      {"turned by 90 degrees at the right margin",
       {"EE"},
       line,
       false,
       {580, 20, 100, 50, 90},
       O::Placed,
       {539, 110},
       {-1, -1}},
      {"text wider than the margins",
       {"EE"},
       line,
       false,
       {0, 0, 590, 50, 0},
       O::Dropped,
       {-1, -1},
       {-1, -1}},
      {"vector shape wider than the margins",
       {"EE"},
       vector,
       false,
       {0, 0, 590, 50, 0},
       O::Placed,
       {10, 10},
       {-1, -1}},
      {"reaching into a locked right half",
       {"EN"},
       line,
       false,
       {250, 20, 100, 50, 0},
       O::Placed,
       {200, 20},
       {-1, -1}},
      {"too wide to end where the locked half begins",
       {"EN"},
       line,
       false,
       {200, 20, 320, 50, 0},
       O::Dropped,
       {-1, -1},
       {-1, -1}},
      {"on a locked half: stays where it was",
       {"NE"},
       line,
       false,
       {50, 20, 80, 50, 0},
       O::Relocated,
       {-1, -1},
       {40, 40}},
      {"on a locked half under the copy/paste manager: the text line goes on",
       {"NE"},
       line,
       true,
       {50, 20, 80, 50, 0},
       O::Placed,
       {50, 20},
       {-1, -1}},
      {"on a locked half under the copy/paste manager: the text box stays put quietly",
       {"NE"},
       TPlacementGuard::kTextBoxBounds,
       true,
       {50, 20, 80, 50, 0},
       O::PlacedQuietly,
       {50, 20},
       {-1, -1}},
      {"on a locked half under the copy/paste manager: the bubble is relocated",
       {"NE"},
       TPlacementGuard::kBubbleBounds,
       true,
       {50, 20, 80, 50, 0},
       O::Relocated,
       {-1, -1},
       {40, 40}},
      {"into a locked half under the copy/paste manager: the angled text box is not held back",
       {"EN"},
       TPlacementGuard::kTextBoxBoundsAngle,
       true,
       {250, 20, 100, 50, 0},
       O::Placed,
       {250, 20},
       {-1, -1}},
      {"into a locked half under the copy/paste manager: the angled text line is held back",
       {"EN"},
       TPlacementGuard::kTextLineBoundsAngle,
       true,
       {250, 20, 100, 50, 0},
       O::Placed,
       {200, 20},
       {-1, -1}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TdtpShape& shape = Shape(c.kinds);
    // On a locked half the manager's effect depends on the variant: the text line is placed, the
    // text box is placed quietly, and the bubble still goes back to where it was.
    Document().SetUseCopyPasteManager(c.copyPaste);
    EXPECT_EQ(Place(shape, c.variant, c.request), c.outcome);
    EXPECT_FLOAT_EQ(placed_.X, c.placed.X);
    EXPECT_FLOAT_EQ(placed_.Y, c.placed.Y);
    EXPECT_FLOAT_EQ(relocated_.X, c.relocated.X);
    EXPECT_FLOAT_EQ(relocated_.Y, c.relocated.Y);
  }
}

// A box still at 0, 0 counts as never placed and has no earlier position to return to. In "NE" the
// editable half begins at 300, so the first page gives 300 + 10 = 310 and a later page 300.
TEST_F(PlacementGuardTest, ABoxNeverPlacedJumpsToTheFirstEditableHalf) {
  struct TCase {
    const char* name;
    std::vector<std::string> kinds;
    int current;
    platform::TFloatPoint relocated;
  };
  // The left margin counts only on the album's first page.
  const std::vector<TCase> cases = {{"first page", {"NE"}, 0, {310, 10}},
                                    {"later page", {"EE", "NE"}, 1, {300, 10}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::TdtpShape& shape = Shape(c.kinds, c.current);
    Document().SetBulkUpdate(true);
    shape.SetDocBounds(0, 0, 100, 50);
    Document().SetBulkUpdate(false);
    Document().SetUseCopyPasteManager(false);
    EXPECT_EQ(Place(shape, TPlacementGuard::kBubbleBounds, {50, 20, 100, 50, 0}), O::Relocated);
    EXPECT_FLOAT_EQ(relocated_.X, c.relocated.X);
    EXPECT_FLOAT_EQ(relocated_.Y, c.relocated.Y);
  }
}

// With both halves locked, a box at 0, 0 has neither an earlier position nor a half to jump to, so
// the guard raises an error.
TEST_F(PlacementGuardTest, APageWithoutEditableHalvesCannotTakeANewBox) {
  engine::TdtpShape& shape = Shape({"NN"});
  Document().SetBulkUpdate(true);
  shape.SetDocBounds(0, 0, 100, 50);
  Document().SetBulkUpdate(false);
  try {
    Place(shape, TPlacementGuard::kBubbleBounds, {50, 20, 100, 50, 0});
    FAIL() << "no error";
  } catch (const EAlbumError& e) {
    EXPECT_STREQ(e.what(), "No hay ninguna página lógica");
  }
}

// The request at 550, -20 breaks the right and top margins, so a 550 that comes back unchanged
// shows that no clamping took place.
TEST_F(PlacementGuardTest, BulkWorkAndPageNumbersPassUnchanged) {
  engine::TdtpShape& shape = Shape({"EE"});
  Document().SetBulkUpdate(true);
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBounds, {550, -20, 100, 50, 0}),
            O::PassedThrough);
  EXPECT_FLOAT_EQ(placed_.X, 550);
  Document().SetBulkUpdate(false);
  Document().SetPagesRebuilding(true);
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBounds, {550, -20, 100, 50, 0}),
            O::PassedThrough);
  Document().SetPagesRebuilding(false);

  engine::TdtpShape& number = Shape({"EE"}, 0, std::make_unique<TMemoNumPagShape>());
  EXPECT_EQ(Place(number, TPlacementGuard::kTextBoxBounds, {550, -20, 100, 50, 0}),
            O::PassedThrough);
  // The bubble and the vector shape know no page numbers.
  EXPECT_EQ(Place(number, TPlacementGuard::kBubbleBounds, {550, -20, 100, 50, 0}), O::Placed);
}

// The requested box lies well inside the margins, so the refusal can come from the lock alone.
TEST_F(PlacementGuardTest, ALockedShapeMovesOnlyUnderTheCopyPasteManager) {
  engine::TdtpShape& shape = Shape({"EE"});
  shape.SetAllowMove(false);
  Document().SetUseCopyPasteManager(false);
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBounds, {100, 20, 100, 50, 0}), O::Dropped);
  // The vector shape has no lock.
  EXPECT_EQ(Place(shape, TPlacementGuard::kVectorShapeBounds, {100, 20, 100, 50, 0}), O::Placed);
  Document().SetUseCopyPasteManager(true);
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBounds, {100, 20, 100, 50, 0}), O::Placed);
}

// The request stays on the locked left half, so the shape is sent back to 40, 40 and the caller's
// counter rises. At the fourth try the outcome is still Relocated, but the callback is no longer
// called, which ends the bouncing.
TEST_F(PlacementGuardTest, RelocationsAreCountedUntilAPlacementIsAccepted) {
  engine::TdtpShape& shape = Shape({"NE"});
  Document().SetUseCopyPasteManager(false);
  int attempts = 0;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBoundsAngle, {50, 20, 80, 50, 0}, &attempts),
              O::Relocated);
    EXPECT_EQ(attempts, i);
    EXPECT_FLOAT_EQ(relocated_.X, 40);
  }
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBoundsAngle, {50, 20, 80, 50, 0}, &attempts),
            O::Relocated);
  EXPECT_EQ(attempts, 4);
  EXPECT_FLOAT_EQ(relocated_.X, -1) << "past three relocations nothing is placed";
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBoundsAngle, {350, 20, 80, 50, 0}, &attempts),
            O::Placed);
  EXPECT_EQ(attempts, 0);
  // The counter is set by hand to show that a refusal clears it too.
  attempts = 2;
  EXPECT_EQ(Place(shape, TPlacementGuard::kTextLineBoundsAngle, {0, 0, 900, 50, 0}, &attempts),
            O::Dropped);
  EXPECT_EQ(attempts, 0) << "every outcome but a relocation starts the count again";
}

// The fold lies at 300. A box 100 wide at 250 reaches to 350 and crosses it; at 100 it ends at
// 200. Rule A applies to the text line and bubble bounds behind a double cover, rule B to the text
// box bounds by template version.
TEST_F(PlacementGuardTest, TextsCrossingTheFoldOfASpreadWarn) {
  struct TCase {
    const char* name;
    std::vector<std::string> kinds;
    TPlacementVariant variant;
    int templateVersion;
    bool middle;
    bool designMode;
    float left;
    int shown;
  };
  const auto& line = TPlacementGuard::kTextLineBounds;
  const auto& box = TPlacementGuard::kTextBoxBounds;
  // Version 5 follows the Middle switch. Version 4 goes by the page count instead: five pages in
  // all, the "DC" cover included, warn with Middle off, and four stay silent with Middle on.
  const std::vector<TCase> cases = {
      {"rule A: covered album, across the fold", {"DC", "EE"}, line, 0, true, false, 250, 1},
      {"rule A: covered album, beside the fold", {"DC", "EE"}, line, 0, true, false, 100, 0},
      {"rule A: album without a cover", {"EE", "EE"}, line, 0, true, false, 250, 0},
      {"rule A: single page", {"SC", "P"}, line, 0, true, false, 250, 0},
      {"rule A: the double cover itself", {"DC"}, line, 0, true, false, 250, 0},
      {"rule A: bubble", {"DC", "EE"}, TPlacementGuard::kBubbleBounds, 0, true, false, 250, 1},
      {"no rule: angled text line",
       {"DC", "EE"},
       TPlacementGuard::kTextLineBoundsAngle,
       0,
       true,
       false,
       250,
       0},
      {"rule B: version 5 with the middle alert", {"EE"}, box, 5, true, false, 250, 1},
      {"rule B: version 5 without the middle alert", {"EE"}, box, 5, false, false, 250, 0},
      {"rule B: design mode", {"EE"}, box, 5, true, true, 250, 0},
      {"rule B: version 4, cover and five pages",
       {"DC", "EE", "EE", "EE", "EE"},
       box,
       4,
       false,
       false,
       250,
       1},
      {"rule B: version 4, cover and four pages",
       {"DC", "EE", "EE", "EE"},
       box,
       4,
       true,
       false,
       250,
       0},
      {"rule B: version 4 without a cover",
       {"EE", "EE", "EE", "EE", "EE"},
       box,
       4,
       true,
       false,
       250,
       0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The last page is current, so the shape stands on the spread behind the cover, or on the
    // cover itself when "DC" is alone.
    engine::TdtpShape& shape = Shape(c.kinds, static_cast<int>(c.kinds.size()) - 1);
    Document().SetTemplateVersion(c.templateVersion);
    Document().Alerts().Middle = c.middle;
    TPlacementRequest request{c.left, 20, 100, 50, 0};
    request.TextBoxDesignMode = c.designMode;
    Place(shape, c.variant, request);
    EXPECT_EQ(alert_.shown, c.shown);
    // The counter belongs to the fixture and would carry over into the next case.
    alert_.shown = 0;
  }
}

// The same request runs with alerts suppressed, during a template and with neither. The final
// warning proves that it does cross the fold, so the two silent calls are due to the switches.
TEST_F(PlacementGuardTest, NoFoldWarningWhileAlertsAreOffOrATemplateIsApplied) {
  engine::TdtpShape& shape = Shape({"DC", "EE"}, 1);
  Document().SetAlertsSuppressed(true);
  Place(shape, TPlacementGuard::kTextLineBounds, {250, 20, 100, 50, 0});
  Document().SetAlertsSuppressed(false);
  Document().GetCurrentPage()->SetApplyingTemplate(true);
  Place(shape, TPlacementGuard::kTextLineBounds, {250, 20, 100, 50, 0});
  EXPECT_EQ(alert_.shown, 0);
  Document().GetCurrentPage()->SetApplyingTemplate(false);
  Place(shape, TPlacementGuard::kTextLineBounds, {250, 20, 100, 50, 0});
  EXPECT_EQ(alert_.shown, 1);
}

}  // namespace
}  // namespace album
