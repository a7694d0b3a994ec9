/*
 * Tests the model behind the property frame: SetShape takes a shape from the document, prepares it
 * and pushes layout, panel and values to a view. The view here only records those calls, so the
 * tests check what was shown, how often, and what happened to the shape itself. The model also
 * listens to the geometry of the loaded shape and must let go of it when the shape is replaced or
 * unloaded. Other tests cover rejected classes, failures and selections that arrive through the
 * document.
 */
#include "editor/properties/property_frame_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../album/album_test_support.h"
#include "album/effects/blur.h"
#include "album/effects/shadow.h"
#include "album/shapes/background.h"
#include "album/shapes/clipart_shape.h"
#include "album/shapes/memo_num_pag_shape.h"
#include "album/shapes/text_shape.h"
#include "editor/properties/shape_kind.h"
#include "engine/shapes/dtp_polygon_shape.h"

namespace editor {
namespace {

// Records what the model shows.
class TRecordingView : public IPropertyFrameView {
 public:
  void ShowFrame() override { ++Shown; }
  void ForgetMemoGradient() override { ++GradientForgotten; }
  TPropertyTab ActiveTab() const override { return Active; }
  // Layouts, panels and positions are appended, so back() is the latest and the size tells whether
  // anything new was shown. Bitmap and common values keep just the last call.
  void ShowLayout(const TPropertyLayout& layout) override { Layouts.push_back(layout); }
  void ShowBitmapValues(const TBitmapValues& values) override { Bitmap = values; }
  void ShowFormaColors(platform::TColor, platform::TColor) override {}
  void ShowPanel(TShapeKind kind, engine::TdtpShape&) override { Panels.push_back(kind); }
  void ShowCommonValues(const TCommonValues& values) override { Common = values; }
  void ShowPosition(const TShapePosition& position) override { Positions.push_back(position); }

  int Shown = 0, GradientForgotten = 0;
  // What ActiveTab reports to the model.
  TPropertyTab Active = TPropertyTab::Encuadre;
  std::vector<TPropertyLayout> Layouts;
  std::vector<TShapeKind> Panels;
  std::vector<TShapePosition> Positions;
  TBitmapValues Bitmap;
  TCommonValues Common;
};

class PropertyFrameModelTest : public albumtest::AlbumTest {
 protected:
  PropertyFrameModelTest() {
    albumtest::AddPages(Document(), {"P"});
    Document().SetTemplateVersion(3);
    model.SetDocument(&Document());
  }
  // Puts a new shape on the only page at (10, 20), sized 40 x 30. The page owns it, and the
  // reference stays valid because moving the unique_ptr does not move the shape. The undo list is
  // cleared last, so tests start without the records of this setup.
  template <class T = album::TBitmapShape>
  T& Add() {
    auto made = std::make_unique<T>();
    T& shape = *made;
    Document().GetPage(0)->AddShape(std::move(made));
    shape.SetDocBounds(10, 20, 40, 30);
    Document().ClearUndo();
    return shape;
  }
  album::TBitmapShape& Photo() {
    album::TBitmapShape& frame = Add();
    albumtest::PointAt(frame, "photo.jpg");
    return frame;
  }

  // The view and the mail list come before the model, which keeps a reference to the one and
  // writes to the other, so both are built before it and destroyed after it.
  TRecordingView view;
  std::vector<std::string> mails;
  TPropertyFrameModel model{view, [this](const std::string& text) { mails.push_back(text); }};
};

TEST_F(PropertyFrameModelTest, NothingHidesEveryTab) {
  model.SetShape(nullptr);
  EXPECT_EQ(model.GetShape(), nullptr);
  // Unloading still sends one layout, the one that hides the pager, but must not call ShowFrame.
  ASSERT_EQ(view.Layouts.size(), 1u);
  EXPECT_FALSE(view.Layouts[0].PagerVisible);
  EXPECT_EQ(view.Shown, 0) << "the frame keeps its visibility";
}

TEST_F(PropertyFrameModelTest, DescendantsOfTheEditedClassesAreAccepted) {
  album::TClipartShape& clipart = Add<album::TClipartShape>();
  album::TMemoNumPagShape& number = Add<album::TMemoNumPagShape>();
  model.SetShape(&clipart);
  EXPECT_EQ(model.GetShape(), &clipart);
  model.SetShape(&number);
  EXPECT_EQ(model.GetShape(), &number);
  // Both loads show the frame, but only the page number memo asks for a panel, under the kind
  // Memo. The clipart asks for none.
  EXPECT_EQ(view.Panels, std::vector<TShapeKind>{TShapeKind::Memo});
  EXPECT_EQ(view.Shown, 2);
}

TEST_F(PropertyFrameModelTest, OtherClassesRaiseTheInheritanceText) {
  engine::TdtpPolygonShape& polygon = Add<engine::TdtpPolygonShape>();
  try {
    model.SetShape(&polygon);
    FAIL() << "accepted";
  } catch (const EShapeClass& e) {
    // The whole text is compared, including the acute accent that stands where an apostrophe would
    // be expected.
    EXPECT_STREQ(e.what(),
                 "\"value\" ha d\u00B4heretar de \"TBitmapShape o TFormaShape o TMemoShape o "
                 "TTextShape o TCalendarShape o TBubbleShape");
  }
  // The exception leaves SetShape halfway, so the loading flag must be reset on that path too.
  EXPECT_FALSE(model.Loading());
  EXPECT_EQ(view.Shown, 0);
}

TEST_F(PropertyFrameModelTest, LoadingFlagOnlyWhileSetShapeRuns) {
  album::TBitmapShape& frame = Photo();
  bool during = false;
  view.Active = TPropertyTab::Encuadre;
  model.SetShape(&frame);
  EXPECT_FALSE(model.Loading());
  // The flag is only up inside SetShape, so it has to be read from a callback. This view reads it
  // in ShowFrame. Its Model pointer is filled in afterwards, because the model needs the view to
  // be constructed first.
  struct TWatchingView : TRecordingView {
    TPropertyFrameModel* Model = nullptr;
    bool* During = nullptr;
    void ShowFrame() override { *During = Model->Loading(); }
  } watching;
  TPropertyFrameModel other(watching, [](const std::string&) {});
  watching.Model = &other;
  watching.During = &during;
  other.SetDocument(&Document());
  other.SetShape(&frame);
  EXPECT_TRUE(during);
}

TEST_F(PropertyFrameModelTest, EmptyBackgroundIsNoShape) {
  album::TBackGround& background = Add<album::TBackGround>();
  // An empty background is handled like a null shape: the model holds nothing and the pager is
  // hidden.
  background.SetEmpty(true);
  model.SetShape(&background);
  EXPECT_EQ(model.GetShape(), nullptr);
  EXPECT_FALSE(view.Layouts.back().PagerVisible);
}

TEST_F(PropertyFrameModelTest, LoadingAddsOnlyADisabledShadowAndDropsTheAlbumBlur) {
  album::TBitmapShape& frame = Photo();
  frame.AddEffect(std::make_unique<album::TBlur>());
  ASSERT_EQ(frame.FindEffect<album::TShadow>(), nullptr);
  Document().ClearUndo();
  // Counted with the blur still present. Loading drops the blur and adds the disabled shadow, one
  // out and one in, so the count must come out equal.
  const int before = frame.GetEffectCount();
  model.SetShape(&frame);
  const auto* shadow = frame.FindEffect<album::TShadow>();
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->Enabled());
  EXPECT_EQ(frame.FindEffect<album::TBlur>(), nullptr);
  EXPECT_EQ(frame.GetEffectCount(), before);
  // Loading has to leave the shape's undo bypass off again, or later edits of the user would go
  // unrecorded.
  EXPECT_FALSE(frame.BypassUndo()) << "restored";
  EXPECT_FALSE(view.Bitmap.Shadow);
  // Intensity is shown as a percentage of its maximum: 0.7 / 2 = 0.35, hence 35.
  EXPECT_EQ(view.Bitmap.ShadowIntensity, 35) << "0.7 of 2";
  EXPECT_EQ(view.Bitmap.Saturation, 0);

  // A second load finds the shadow and adds nothing.
  model.SetShape(&frame);
  EXPECT_EQ(frame.GetEffectCount(), before);
}

TEST_F(PropertyFrameModelTest, TheAddedShadowLeavesNoUndoRecord) {
  album::TBitmapShape& frame = Photo();
  model.SetShape(&frame);
  ASSERT_NE(frame.FindEffect<album::TShadow>(), nullptr);
  // Adding the shadow is a side effect of looking at the photo, so it must not appear as something
  // the user could undo.
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(PropertyFrameModelTest, CommonValues) {
  album::TBitmapShape& frame = Photo();
  frame.SetMasterAlpha(10);
  frame.SetAllowMove(false);
  model.SetShape(&frame);
  // Transparency is the complement of the alpha: 100 - 10 = 90.
  EXPECT_EQ(view.Common.Transparency, 90);
  // Locked is the inverse of AllowMove, which also disables the left and top editors in the layout
  // below.
  EXPECT_TRUE(view.Common.Locked);
  EXPECT_EQ(view.Common.Position, (TShapePosition{10, 20, 40, 30, 0}));
  EXPECT_FALSE(view.Layouts.back().LeftTopEnabled);
}

TEST_F(PropertyFrameModelTest, MovingTheShapeUpdatesThePositionEditors) {
  album::TBitmapShape& frame = Photo();
  model.SetShape(&frame);
  Document().ClearUndo();
  frame.SetDocLeft(12);
  ASSERT_FALSE(view.Positions.empty());
  EXPECT_EQ(view.Positions.back().Left, 12);
  // While the frame writes a position itself it switches the listener off. Otherwise its own
  // change would return as a new position for the editors. The count must stay the same even
  // though the shape moves to 14.
  model.SetGeometryListener(false);
  const size_t shown = view.Positions.size();
  frame.SetDocLeft(14);
  EXPECT_EQ(view.Positions.size(), shown) << "the frame's own writes do not come back";
}

TEST_F(PropertyFrameModelTest, ReplacingTheShapeUnsubscribesTheOldOne) {
  album::TBitmapShape& first = Photo();
  album::TBitmapShape& second = Photo();
  model.SetShape(&first);
  model.SetShape(&second);
  const size_t shown = view.Positions.size();
  first.SetDocLeft(3);
  EXPECT_EQ(view.Positions.size(), shown);
  // The callback on the old shape must be empty, not just unused, since nothing else would remove
  // it once the model has moved on.
  EXPECT_FALSE(first.OnGeometryChanged);
}

TEST_F(PropertyFrameModelTest, FailureMailsAndUnloads) {
  album::TBitmapShape& frame = Photo();
  model.SetShape(&frame);
  model.Fail("cmbfuente:boom");
  // The text is mailed once and unaltered, and the shape is unloaded, so editing does not go on
  // after a failure.
  EXPECT_EQ(mails, std::vector<std::string>{"cmbfuente:boom"});
  EXPECT_EQ(model.GetShape(), nullptr);
  EXPECT_FALSE(view.Layouts.back().PagerVisible);
  EXPECT_FALSE(frame.OnGeometryChanged);
}

TEST_F(PropertyFrameModelTest, TheDocumentHandsItsSelectionToTheFrame) {
  album::TBitmapShape& frame = Photo();
  std::vector<bool> active;
  model.OnActiveChange = [&](bool a) { active.push_back(a); };
  Document().SetShapeEditor(&model);
  Document().SetPropertyEditorActive(true);
  Document().ShowInEditor(&frame, true);
  EXPECT_EQ(model.GetShape(), &frame);
  Document().ShowInEditor(nullptr, false);
  EXPECT_EQ(model.GetShape(), nullptr);
  // These calls report exactly two changes, both true. The false passed along with the null shape
  // does not arrive here as false.
  EXPECT_EQ(active, (std::vector<bool>{true, true}));
}

TEST_F(PropertyFrameModelTest, ClassKinds) {
  EXPECT_EQ(EditorKindOf(Photo()), TShapeKind::PhotoFrame);
  EXPECT_EQ(EditorKindOf(Add<album::TClipartShape>()), TShapeKind::Clipart);
  EXPECT_EQ(EditorKindOf(Add<album::TBackGround>()), TShapeKind::Background);
  EXPECT_EQ(EditorKindOf(Add<album::TMemoNumPagShape>()), TShapeKind::Memo);
  EXPECT_EQ(EditorKindOf(Add<album::TTextShape>()), TShapeKind::Text);
  // The class that SetShape rejects has no kind at all. Descendants map to the kind that edits
  // them, as the page number memo does to Memo.
  EXPECT_EQ(EditorKindOf(Add<engine::TdtpPolygonShape>()), std::nullopt);
}

}  // namespace
}  // namespace editor
