/*
 * Tests the commands that place, turn, lock, reorder and delete the shape being edited. A test
 * puts a shape into the shared model, calls the arrangement, then looks at the shape itself, the
 * page's shape list, the fake view and the captions of the undo list. The model ties these
 * together: a command acts on its current shape, and a deletion that removes the shape leaves the
 * model without one.
 */
#include "editor/properties/shape_arrangement.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "album/calendar/calendar_shape.h"
#include "album/effects/alpha_frame.h"
#include "album/effects/effects_manager.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/forma_shape.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "edited_shape_fixture.h"

namespace editor {
namespace {

class ShapeArrangementTest : public editortest::EditedShapeTest {
 protected:
  ShapeArrangementTest() { SaveMaskPictures(); }
  int ShapesOnPage() const { return Document().GetPage(0)->GetShapeCount(); }

  // Built on the model of the base fixture, so a shape opened for editing there is the one these
  // commands act on.
  TShapeArrangement arrangement{model};
};

TEST_F(ShapeArrangementTest, TypedGeometryIsKeptInRange) {
  struct TCase {
    const char* Name;
    std::function<int(TShapeArrangement&, int)> Set;
    int Typed, Applied;
    std::function<float(const engine::TdtpShape&)> Get;
  };
  const auto left = [](TShapeArrangement& a, int v) { return a.SetLeft(v); };
  const auto top = [](TShapeArrangement& a, int v) { return a.SetTop(v); };
  const auto width = [](TShapeArrangement& a, int v) { return a.SetWidth(v); };
  const auto height = [](TShapeArrangement& a, int v) { return a.SetHeight(v); };
  // Sizes have a floor of 5, so a typed width of 3 and a typed height of 4 both become 5, while 60
  // passes unchanged. The setter returns the applied number, and the getter must read the same one
  // back from the shape.
  const std::vector<TCase> cases = {
      {"left", left, 30, 30, [](const engine::TdtpShape& s) { return s.DocLeft(); }},
      {"top", top, 37, 37, [](const engine::TdtpShape& s) { return s.DocTop(); }},
      {"width 3", width, 3, 5, [](const engine::TdtpShape& s) { return s.DocWidth(); }},
      {"height 4", height, 4, 5, [](const engine::TdtpShape& s) { return s.DocHeight(); }},
      {"width 60", width, 60, 60, [](const engine::TdtpShape& s) { return s.DocWidth(); }},
  };
  // No shape has been opened yet, so this checks that the correction of a negative position to 0
  // doesn't depend on having one.
  EXPECT_EQ(arrangement.SetLeft(-4), 0) << "without a shape too";
  EXPECT_EQ(arrangement.SetTop(-1), 0);
  for (const TCase& c : cases) {
    album::TBitmapShape& frame = EditPhoto(160, 60);
    // Taken after the photo is opened, so that what opening shows is not counted against the
    // setter.
    const int shown = view.PositionsShown;
    EXPECT_EQ(c.Set(arrangement, c.Typed), c.Applied) << c.Name;
    EXPECT_EQ(c.Get(frame), c.Applied) << c.Name;
    EXPECT_EQ(view.PositionsShown, shown) << c.Name << ": the frame's own write";
    EXPECT_EQ(UndoSteps().size(), 1u) << c.Name << ": the setter's own step";
    // A write made directly on the shape has to reach the view again. Without this check a setter
    // that silenced the notifications for good would still pass the comparison above.
    frame.SetDocLeft(12);
    EXPECT_GT(view.PositionsShown, shown) << c.Name << ": listening again";
  }
}

TEST_F(ShapeArrangementTest, TurningGivesTheNewBounds) {
  album::TBitmapShape& frame = EditPhoto(160, 60, 100, 50);
  const std::optional<TShapePosition> turned = arrangement.SetAngle(90);
  ASSERT_TRUE(turned);
  // The returned position must equal the one computed afresh from the turned shape, so a caller
  // can show it without asking again.
  EXPECT_EQ(*turned, PositionOf(frame));
  EXPECT_EQ(turned->Angle, 90);
  EXPECT_NE(turned->Left, 10) << "turned about its centre";
  // An empty result tells the caller that nothing changed and there are no new bounds to show.
  EXPECT_FALSE(arrangement.SetAngle(90)) << "the same angle";
}

TEST_F(ShapeArrangementTest, LockFixesTheShapeInOneStep) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  // The result says which controls stay usable. Locking turns the four flags off, and unlocking a
  // photo turns them on again.
  EXPECT_EQ(arrangement.Lock(true), (TLockEnables{false, false, false, false}));
  EXPECT_FALSE(frame.AllowMove());
  EXPECT_TRUE(frame.GetFixedParams());
  // Locking changes both the permission to move and the fixed parameters, yet the undo list must
  // hold a single caption.
  EXPECT_EQ(UndoSteps(), std::vector<std::string>{"Fijar posición"});
  EXPECT_EQ(arrangement.Lock(false), (TLockEnables{true, true, true, true}));
  EXPECT_TRUE(frame.AllowMove());
}

TEST_F(ShapeArrangementTest, LockEnablesFollowTheKind) {
  Edit<album::TTextShape>();
  // The last flag is optional: for a text line it is absent, which differs from the false that a
  // clipart gives below.
  EXPECT_EQ(arrangement.Lock(false), (TLockEnables{true, false, true, std::nullopt}))
      << "a text line is sized by its text";
  album::TClipartShape& clipart = Edit<album::TClipartShape>();
  EXPECT_EQ(arrangement.Lock(false), (TLockEnables{true, true, true, false}));
  EXPECT_FALSE(clipart.GetFixedParams());
  album::TCalendarShape& calendar = Edit<album::TCalendarShape>();
  // The command has to leave a calendar movable, so locking is not applied blindly to whatever
  // shape is open.
  arrangement.Lock(true);
  EXPECT_TRUE(calendar.AllowMove()) << "a calendar has no lock";
}

// The page is first filled to at least three shapes, so the new frame lands at index 3. Going
// backward takes it to 2, a second step leaves it there, and going forward returns it to 3.
// Indexes 0 and 1 are therefore out of reach for this command.
TEST_F(ShapeArrangementTest, SendBackwardStopsAtTheThirdPlace) {
  while (ShapesOnPage() < 3) Edit<album::TBitmapShape>();
  album::TBitmapShape& frame = Edit<album::TBitmapShape>();
  Document().ToggleSelected(&frame);
  const engine::TdtpShape& page = *Document().GetPage(0);
  ASSERT_EQ(page.IndexOfShape(&frame), 3);
  arrangement.SendBackward();
  EXPECT_EQ(page.IndexOfShape(&frame), 2);
  arrangement.SendBackward();
  EXPECT_EQ(page.IndexOfShape(&frame), 2);
  arrangement.BringForward();
  EXPECT_EQ(page.IndexOfShape(&frame), 3);
}

TEST_F(ShapeArrangementTest, DeleteTakesTheDecorativeFrameThenThePictureThenTheFrame) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  frame.SetAlphaFrame(1, "frame.png");
  // Forgets the step of adding the decorative frame, so the list compared at the end holds just
  // the three deletions.
  Document().ClearUndo();
  const int shapes = ShapesOnPage();
  // One command peels the photo in layers. The first call removes the alpha frame and keeps the
  // picture, the second empties the frame but leaves it on the page and in the model, and the
  // third removes the frame.
  arrangement.Delete();
  EXPECT_FALSE(album::TEffectsManager::FindEffect<album::TAlphaFrame>(&frame));
  EXPECT_FALSE(frame.GetEmpty());
  arrangement.Delete();
  EXPECT_TRUE(frame.GetEmpty());
  EXPECT_EQ(model.GetShape(), &frame) << "reloaded";
  arrangement.Delete();
  EXPECT_EQ(ShapesOnPage(), shapes - 1);
  EXPECT_EQ(model.GetShape(), nullptr);
  // The captions stand in the order of the calls, one for each layer taken away.
  EXPECT_EQ(UndoSteps(),
            (std::vector<std::string>{"Eliminar Marco", "Eliminar imagen", "Eliminar casilla"}));
}

TEST_F(ShapeArrangementTest, FixedFramesAreEmptiedAndThenKept) {
  // With fixed frames the last layer is withheld: the picture may go, but the frame has to stay on
  // the page.
  Document().SetFixedBitmapShapes(true);
  album::TBitmapShape& frame = EditPhoto(160, 60);
  const int shapes = ShapesOnPage();
  arrangement.Delete();
  EXPECT_TRUE(frame.GetEmpty());
  // Once the frame is empty there is nothing left to delete, so its tab is switched off too.
  EXPECT_FALSE(view.Layout.Tab(TPropertyTab::Eliminar));
  arrangement.Delete();
  EXPECT_EQ(ShapesOnPage(), shapes) << "an empty frame of the design stays";
}

TEST_F(ShapeArrangementTest, DeletedShapesAndTheirCaptions) {
  struct TCase {
    const char* Name;
    // A function instead of a ready shape, because opening a shape replaces the one in the model;
    // each shape is made when its own turn comes.
    std::function<engine::TdtpShape&()> Make;
    const char* Caption;
  };
  const std::vector<TCase> cases = {
      {"clipart", [&]() -> engine::TdtpShape& { return Edit<album::TClipartShape>(); },
       "Eliminar clipart"},
      {"empty frame", [&]() -> engine::TdtpShape& { return Edit<album::TBitmapShape>(); },
       "Eliminar casilla"},
      {"memo", [&]() -> engine::TdtpShape& { return Edit<album::TMemoShape>(); }, "Eliminar texto"},
      {"text", [&]() -> engine::TdtpShape& { return Edit<album::TTextShape>(); }, "Eliminar texto"},
      {"forma", [&]() -> engine::TdtpShape& { return Edit<album::TFormaShape>(); },
       "Eliminar forma"},
      {"calendar", [&]() -> engine::TdtpShape& { return Edit<album::TCalendarShape>(); },
       "Eliminar objecto"},
  };
  for (const TCase& c : cases) {
    engine::TdtpShape& shape = c.Make();
    const int shapes = ShapesOnPage();
    arrangement.Delete();
    EXPECT_EQ(ShapesOnPage(), shapes - 1) << c.Name;
    // An index of -1 means the page no longer holds the shape. The count alone could not tell
    // whether a different shape had been removed.
    EXPECT_EQ(Document().GetPage(0)->IndexOfShape(&shape), -1) << c.Name;
    EXPECT_EQ(model.GetShape(), nullptr) << c.Name;
    EXPECT_EQ(UndoSteps(), std::vector<std::string>{c.Caption}) << c.Name;
    Document().Undo();
    EXPECT_EQ(ShapesOnPage(), shapes) << c.Name << ": undone in one step";
  }
}

TEST_F(ShapeArrangementTest, AVirtualFrameIsNotDeleted) {
  album::TBitmapShape& frame = EditPhoto(160, 60);
  // The virtual mark has to stop the command before its first layer: the picture stays, the page
  // keeps its count and no undo step appears.
  frame.SetVirtualImage(true);
  const int shapes = ShapesOnPage();
  arrangement.Delete();
  EXPECT_EQ(ShapesOnPage(), shapes);
  EXPECT_FALSE(frame.GetEmpty());
  EXPECT_TRUE(UndoSteps().empty());
}

}  // namespace
}  // namespace editor
