/*
 * Exercises the model behind the red-eye retouch frame, with a recording view in place of the real
 * one. LoadShape takes the photo and the stored areas from a shape; NewRetouch opens a selection
 * that is previewed at once; accepting adds it to the model's list, cancelling drops it. The shape
 * itself is written only by Finish, which refuses while a selection is open. The tests follow this
 * mostly through one pixel in the red middle of the photo, which is either kRed or kCorrected.
 */
#include "editor/retouch/retouch_frame_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "retouch_photo_fixture.h"

namespace editor {
namespace {

// Records what the model last told the view. The selection pointer is not owned and is null while
// no selection is shown.
class FakeView : public IRetouchFrameView {
 public:
  void RepaintView() override { ++repaints; }
  void ShowSelectionPanel(bool visible) override { panel = visible; }
  void ShowSelection(TCropper* shown) override { selection = shown; }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }

  int repaints = 0;
  bool panel = false;
  TCropper* selection = nullptr;
  std::vector<std::string> notices;
};

// On a page of 584 x 456 the photo is fitted at 0,9 584x438, its pixel (100, 75) under the
// view's (293, 211).
class RetouchFrameModelTest : public RetouchPhotoTest {
 protected:
  RetouchFrameModelTest() { model.SetPageSize(584, 456); }

  // The photo is drawn here at 584 / 200 = 2.92 times its size, so the red square covers about
  // columns 234 to 350 and rows 161 to 277 of the view, and this pixel lies well inside it.
  platform::TColor32 Middle() const { return model.View().Pixel(293, 211); }

  FakeView view;
  // Declared after view, because the model is built with a reference to it and members are
  // constructed in order of declaration.
  TRetouchFrameModel model{view};
};

TEST_F(RetouchFrameModelTest, LoadingStartsFromTheStoredAreasWithThePhotoFitted) {
  model.LoadShape(*frame);
  EXPECT_EQ(model.Areas(), album::TRedEyeList{kStored});
  EXPECT_EQ(model.Geometry().PaintBox(), (platform::TRect{0, 9, 584, 447}));
  EXPECT_EQ(model.View().Width(), 584);
  // The view bitmap holds only the visible part of the photo, so it is 438 high, not the page's
  // 456.
  EXPECT_EQ(model.View().Height(), 438);
  EXPECT_EQ(Middle(), kRed);
  EXPECT_FALSE(view.panel);
  EXPECT_GT(view.repaints, 0);
}

TEST_F(RetouchFrameModelTest, AFrameWithoutTheRedEyeEffectStartsEmptyAndFinishingAddsIt) {
  album::TEffectsManager::RemoveEffect<album::TRedEye>(frame);
  ASSERT_EQ(album::TEffectsManager::FindEffect<album::TRedEye>(frame), nullptr);
  // Loading must cope with the missing effect and leave it missing; Finish is what creates it.
  ASSERT_NO_THROW(model.LoadShape(*frame));
  EXPECT_TRUE(model.Areas().empty());
  model.NewRetouch();
  model.AcceptSelection();
  EXPECT_TRUE(model.Finish(*frame));
  EXPECT_NE(album::TEffectsManager::FindEffect<album::TRedEye>(frame), nullptr);
  EXPECT_EQ(StoredAreas(), model.Areas());
  EXPECT_EQ(model.Areas().size(), 1u);
}

TEST_F(RetouchFrameModelTest, AFrameWithoutAPhotoShowsNothingAndTakesNoSelection) {
  model.LoadShape(*frame);
  album::TBitmapShape empty;
  // The first load leaves a photo and a box in the model, so this one also checks that they are
  // cleared.
  model.LoadShape(empty);
  EXPECT_TRUE(model.View().Empty());
  EXPECT_TRUE(model.Geometry().PaintBox().IsEmpty());
  model.NewRetouch();
  EXPECT_EQ(model.Selection(), nullptr);
  EXPECT_FALSE(view.panel);
  model.ZoomIn();
  model.ZoomOut();
  EXPECT_TRUE(model.Geometry().PaintBox().IsEmpty());
}

TEST_F(RetouchFrameModelTest, TheOpenSelectionIsCorrectedAtOnceAndGoesWithItsCancel) {
  model.LoadShape(*frame);
  model.NewRetouch();
  ASSERT_NE(view.selection, nullptr);
  EXPECT_EQ(view.selection, model.Selection());
  // A new selection is a quarter of the page wide, 584 / 4 = 146, and 97 high, centred on the
  // page: (584 - 146) / 2 = 219 and (456 - 97) / 2 = 179.
  EXPECT_EQ(model.Selection()->BoundsRect(), (platform::TRect{219, 179, 365, 276}));
  EXPECT_TRUE(view.panel);
  EXPECT_EQ(Middle(), kCorrected);
  model.CancelSelection();
  EXPECT_EQ(view.selection, nullptr);
  EXPECT_FALSE(view.panel);
  EXPECT_EQ(Middle(), kRed);
  // The preview never entered the list, so cancelling leaves the stored area alone in it.
  EXPECT_EQ(model.Areas(), album::TRedEyeList{kStored});
}

TEST_F(RetouchFrameModelTest, ResizingTheSelectionCorrectsItsNewArea) {
  model.LoadShape(*frame);
  model.NewRetouch();
  TCropper& selection = *model.Selection();
  // The bottom-right handle up to the photo's pixel 90, left of the middle.
  selection.HandleMouseDown(7, 0, 0);
  selection.HandleMouseMove(7, engine::ssLeft, -90, 0);
  // The right edge went from 365 to 275, short of column 293, so the correction made there before
  // must have been undone.
  EXPECT_EQ(Middle(), kRed);
  // The handle moved with it: the next move counts from its new place.
  selection.HandleMouseMove(7, engine::ssLeft, 90, 0);
  EXPECT_EQ(selection.Width(), 146);
  EXPECT_EQ(Middle(), kCorrected);
}

TEST_F(RetouchFrameModelTest, AnAcceptedSelectionJoinsTheListAndStaysCorrected) {
  model.LoadShape(*frame);
  model.NewRetouch();
  // Taken before accepting, which closes the selection and with it the bounds needed here.
  const album::TRedEyeEffect area = model.Geometry().AreaOf(model.Selection()->BoundsRect());
  model.AcceptSelection();
  EXPECT_EQ(model.Areas(), (album::TRedEyeList{kStored, area}));
  EXPECT_EQ(view.selection, nullptr);
  EXPECT_FALSE(view.panel);
  EXPECT_EQ(Middle(), kCorrected);
  // Zooming and panning make the model render again from the photo, which shows that the
  // correction belongs to the photo and not just to the earlier view.
  for (int i = 0; i < 5; ++i) model.ZoomIn();
  model.ImaMouseDown(engine::mbLeft, 100, 100);
  model.ImaMouseMove(engine::ssLeft, 60, 80);
  const platform::TRect box = model.Geometry().PaintBox();
  const double scale = box.Width() / 200.0;
  // The zoomed box covers the page, so view and page coordinates agree; the added halves aim at
  // the centre of the photo's pixel (100, 75).
  EXPECT_EQ(model.View().Pixel(static_cast<int>(box.Left + 100.5 * scale),
                               static_cast<int>(box.Top + 75.5 * scale)),
            kCorrected);
}

TEST_F(RetouchFrameModelTest, FinishingWithAnOpenSelectionAsksToCloseItFirst) {
  model.LoadShape(*frame);
  model.NewRetouch();
  EXPECT_FALSE(model.Finish(*frame));
  EXPECT_EQ(view.notices, std::vector<std::string>{TRetouchFrameModel::kSelectionOpen});
  // A refused Finish must leave the shape's stored areas as they were.
  EXPECT_EQ(StoredAreas(), album::TRedEyeList{kStored});
  model.AcceptSelection();
  EXPECT_TRUE(model.Finish(*frame));
  EXPECT_EQ(StoredAreas(), model.Areas());
  EXPECT_TRUE(frame->Modified());
}

TEST_F(RetouchFrameModelTest, RestoringEmptiesTheListOrTellsThatNothingChanged) {
  model.LoadShape(*frame);
  model.NewRetouch();
  model.AcceptSelection();
  model.Restore();
  // Restore drops the area that came with the shape as well as the newly accepted one.
  EXPECT_TRUE(model.Areas().empty());
  EXPECT_EQ(Middle(), kRed);
  EXPECT_TRUE(view.notices.empty());
  const int repaints = view.repaints;
  model.Restore();
  EXPECT_EQ(view.notices, std::vector<std::string>{TRetouchFrameModel::kNotModified});
  // With nothing to remove the second call only gives a notice and does not repaint.
  EXPECT_EQ(view.repaints, repaints);
  EXPECT_TRUE(model.Finish(*frame));
  EXPECT_TRUE(StoredAreas().empty());
}

TEST_F(RetouchFrameModelTest, ACancelledVisitIsForgottenAtTheNextLoad) {
  model.LoadShape(*frame);
  model.Restore();
  model.NewRetouch();
  model.DiscardSelection();
  EXPECT_EQ(view.selection, nullptr);
  model.LoadShape(*frame);
  // Restore emptied only the model's own list; without Finish the shape kept its area, and the new
  // load reads it back.
  EXPECT_EQ(model.Areas(), album::TRedEyeList{kStored});
}

TEST_F(RetouchFrameModelTest, TheSelectionsBodyMovesItWithTheLeftButtonAlone) {
  model.LoadShape(*frame);
  model.NewRetouch();
  TCropper& selection = *model.Selection();
  selection.BodyMouseDown(engine::mbLeft, engine::ssLeft, 5, 5);
  selection.BodyMouseMove(engine::ssLeft | engine::ssShift, 15, 25);
  // The move with Shift is ignored and does not shift the starting point: the next one still
  // counts from 5,5, giving 219 + 10 and 179 + 20.
  EXPECT_EQ(selection.Left(), 219);
  selection.BodyMouseMove(engine::ssLeft, 15, 25);
  EXPECT_EQ(selection.Left(), 229);
  EXPECT_EQ(selection.Top(), 199);
  selection.BodyMouseMove(engine::ssLeft, 1000, 1000);
  // The far limits are the photo's edges less the selection's size: 584 - 146 = 438 and 447 - 97 =
  // 350.
  EXPECT_EQ(selection.Left(), 438);
  EXPECT_EQ(selection.Top(), 350);
}

TEST_F(RetouchFrameModelTest, DraggingThePaintBoxPansAZoomedPhoto) {
  model.LoadShape(*frame);
  for (int i = 0; i < 3; ++i) model.ZoomIn();
  const platform::TRect zoomed = model.Geometry().PaintBox();
  model.ImaMouseDown(engine::mbLeft, 50, 50);
  model.ImaMouseMove(0, 30, 30);
  EXPECT_EQ(model.Geometry().PaintBox(), zoomed);
  model.ImaMouseMove(engine::ssLeft | engine::ssCtrl, 40, 45);
  // The move without a button changed nothing, so this one counts from the press at 50,50. Ctrl
  // does not stop a pan, unlike Shift in a drag of the selection.
  EXPECT_EQ(model.Geometry().PaintBox().Left, zoomed.Left - 10);
  EXPECT_EQ(model.Geometry().PaintBox().Top, zoomed.Top - 5);
  EXPECT_EQ(model.View().Width(), 584);
  EXPECT_EQ(model.View().Height(), 456);
}

TEST_F(RetouchFrameModelTest, ZoomingInIsBoundedAndTheViewNeverOutgrowsThePage) {
  model.LoadShape(*frame);
  for (int i = 0; i < 200; ++i) model.ZoomIn();
  EXPECT_LE(model.Geometry().PaintBox().Width(), 16 * 584);
  EXPECT_LE(model.View().Width(), 584);
  EXPECT_LE(model.View().Height(), 456);
  model.ResetZoom();
  EXPECT_EQ(model.Geometry().PaintBox(), (platform::TRect{0, 9, 584, 447}));
}

}  // namespace
}  // namespace editor
