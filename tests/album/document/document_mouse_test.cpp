/*
 * Plays presses, moves and releases on the album document and follows its mouse mode through them.
 * A press picks the mode (swap, pan or ignore) from what lies under the pointer and from the mode
 * already set, moves are then handled by that mode, and the release carries out or drops the
 * gesture. Outside pan mode the release brings the document back to mmIdle. The fixture turns
 * millimetres into client pixels and works with two fixed frames whose file names show which photo
 * is where.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../picture_album_test.h"
#include "album/interaction/property_editor.h"
#include "album/shapes/memo_shape.h"
#include "album/shapes/text_shape.h"
#include "engine/document/control_input.h"
#include "engine/shapes/dtp_rectangle_shape.h"

namespace album {
namespace {

using engine::mbLeft;
using engine::ssLeft;
using engine::ssShift;

constexpr platform::TColor32 kGreen = 0xFF00FF00, kRed = 0xFFFF0000;

// A photo frame that counts the engine's mouse hooks it gets.
class TCountingFrame : public TBitmapShape {
 public:
  // Counts first and then passes the event on, so the frame still behaves like an ordinary
  // TBitmapShape.
  void MouseDown(const engine::TShapeMouse& mouse) override {
    ++Downs;
    TBitmapShape::MouseDown(mouse);
  }
  void MouseMove(const engine::TShapeMouse& mouse) override {
    ++Moves;
    TBitmapShape::MouseMove(mouse);
  }
  int Downs = 0;
  int Moves = 0;
};

// Two fixed photo frames side by side on a single page, green at x 10..50 and red at 100..140.
class DocumentMouse : public albumtest::PictureAlbumTest {
 protected:
  DocumentMouse() : PictureAlbumTest({"P"}) {
    Document().SetCurrentPage(0);
    // With the manager on, a release over another frame exchanges nothing, so the swap tests need
    // it off.
    Document().SetUseCopyPasteManager(false);
    green_ = &Fixed(Frame(Page(), 10, Png("green.png", kGreen)));
    red_ = &Fixed(Frame(Page(), 100, Png("red.png", kRed)));
  }

  TPage& Page() { return *Document().GetPage(0); }
  static TBitmapShape& Fixed(TBitmapShape& frame) {
    frame.SetFixedParams(true);
    return frame;
  }
  platform::TPoint At(float docX, float docY) {
    const platform::TFloatPoint p = Document().DocToClient({docX, docY});
    return {static_cast<int>(p.X), static_cast<int>(p.Y)};
  }
  void Down(float docX, engine::TShiftState shift = 0) {
    // A height of 25 falls inside the shapes placed here at y 10 to 40, so the tests choose their
    // target by x alone.
    const platform::TPoint p = At(docX, 25);
    Document().MouseDown(mbLeft, shift, p.X, p.Y);
  }
  void Move(float docX) {
    const platform::TPoint p = At(docX, 25);
    Document().MouseMove(ssLeft, p.X, p.Y);
  }
  // The shift state is given apart from the one at the press, since a swap depends on the keys
  // held at the release.
  void Up(float docX, engine::TShiftState shift = 0) {
    const platform::TPoint p = At(docX, 25);
    Document().MouseUp(mbLeft, shift, p.X, p.Y);
  }
  // Presses on the green frame, drags onto the frame at docX and lets go there.
  void DragGreenTo(float docX, engine::TShiftState releaseShift = 0) {
    Down(30);
    // A failed ASSERT leaves this helper only; the calling test carries on with its own checks.
    ASSERT_EQ(Document().MouseMode(), TDocument::mmSwap);
    Move(docX);
    Up(docX, releaseShift);
  }
  std::string PhotoOf(const TBitmapShape& frame) {
    return std::filesystem::path(frame.GetFileName()).filename().string();
  }

  TBitmapShape* green_ = nullptr;
  TBitmapShape* red_ = nullptr;
};

TEST_F(DocumentMouse, DraggingAPhotoOntoAnotherFrameExchangesThemInOneUndoStep) {
  int swapped = 0;
  Document().OnImagesSwapped = [&](TDocument*) { ++swapped; };
  DragGreenTo(120);
  EXPECT_EQ(PhotoOf(*green_), "red.png");
  EXPECT_EQ(PhotoOf(*red_), "green.png");
  EXPECT_EQ(swapped, 1);
  EXPECT_TRUE(red_->Selected());
  EXPECT_FALSE(green_->Selected());
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
  EXPECT_EQ(Document().GetUndoCaption(), TPage::kSwapCaption);
  Document().Undo();
  EXPECT_EQ(PhotoOf(*green_), "green.png") << "one undo gives both photos back";
  EXPECT_EQ(PhotoOf(*red_), "red.png");
  // An empty caption here means that the exchange and the selection change left no second step
  // behind.
  EXPECT_EQ(Document().GetUndoCaption(), "");
}

TEST_F(DocumentMouse, AReleaseThatExchangesNothing) {
  Frame(Page(), 200, Png("fixed.png", kRed)).SetFixedContent(true);
  struct TCase {
    const char* what;
    float releaseX;
    engine::TShiftState shift;
    bool copyPasteManager;
  };
  const TCase cases[] = {
      {"back on the frame it came from", 30, 0, false},
      {"with Shift held", 120, ssShift, false},
      {"with the copy-and-paste manager", 120, 0, true},
      {"onto a frame whose content is fixed", 220, 0, false},
  };
  for (const TCase& c : cases) {
    Document().SetUseCopyPasteManager(c.copyPasteManager);
    // A selection left from the case before could change how the next press is treated.
    Document().DeselectAll();
    DragGreenTo(c.releaseX, c.shift);
    EXPECT_EQ(PhotoOf(*green_), "green.png") << c.what;
    EXPECT_EQ(PhotoOf(*red_), "red.png") << c.what;
    EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle) << c.what;
  }
  Document().SetUseCopyPasteManager(false);
  Document().DeselectAll();
  DragGreenTo(30);
  EXPECT_TRUE(green_->Selected()) << "dropped back, the frame is selected";
}

TEST_F(DocumentMouse, ReleasingOverAShapeWithoutSharedPropertiesIsRefused) {
  auto plain = std::make_unique<engine::TdtpRectangleShape>();
  engine::TdtpShape& shape = *plain;
  // This is a plain engine rectangle, so the release finds nothing to exchange with; it must end
  // the gesture without throwing and without a swap step.
  Page().AddShape(std::move(plain));
  shape.SetDocBounds(200, 10, 40, 30);
  Down(30);
  Move(220);
  EXPECT_NO_THROW(Up(220));
  EXPECT_EQ(PhotoOf(*green_), "green.png");
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
  EXPECT_NE(Document().GetUndoCaption(), TPage::kSwapCaption);
}

TEST_F(DocumentMouse, TheSwapLeavesTheDraggedFrameWhereItWas) {
  Down(30);
  Move(120);
  Up(120);
  // The drag covers 90 mm, from 30 to 120, but only the photos change places.
  EXPECT_FLOAT_EQ(green_->DocLeft(), 10);
  EXPECT_FLOAT_EQ(red_->DocLeft(), 100);
}

TEST_F(DocumentMouse, AClickOnAnEmptyFrameIgnoresTheDragUntilTheRelease) {
  auto counting = std::make_unique<TCountingFrame>();
  TCountingFrame& empty = *counting;
  Page().AddShape(std::move(counting));
  empty.SetDocBounds(200, 10, 40, 30);
  empty.SetFixedParams(true);
  Down(220);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIgnore);
  // The press reaches the frame's own hook, while the move that follows is held back by mmIgnore.
  EXPECT_EQ(empty.Downs, 1);
  Move(225);
  EXPECT_EQ(empty.Moves, 0) << "no gesture starts";
  Up(225);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
}

TEST_F(DocumentMouse, PanModePansOnlyThePressedFrameAndOutlivesTheRelease) {
  Document().SetPanPhotoMode(true);
  Down(30);
  EXPECT_EQ(Document().PannedFrame(), green_);
  EXPECT_TRUE(green_->Panning());
  Move(120);
  EXPECT_TRUE(green_->Panning()) << "moving over another frame does nothing";
  Up(120);
  EXPECT_FALSE(green_->Panning());
  EXPECT_EQ(Document().PannedFrame(), nullptr);
  // The release ends the pan of the frame but not the mode, which lasts until it is switched off.
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPan);
  Document().SetPanPhotoMode(false);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
}

TEST_F(DocumentMouse, PanModeEndsItsPanWhenSwitchedOffMidDrag) {
  Document().SetPanPhotoMode(true);
  Down(30);
  // No release has come yet, so switching the mode off has to end the frame's pan itself.
  Document().SetPanPhotoMode(false);
  EXPECT_FALSE(green_->Panning());
  EXPECT_EQ(Document().PannedFrame(), nullptr);
}

TEST_F(DocumentMouse, AClickOnANonPhotoShapeIgnoresTheDragEvenWhilePlacing) {
  auto memo = std::make_unique<TMemoShape>();
  TMemoShape& text = *memo;
  Page().AddShape(std::move(memo));
  text.SetDocBounds(200, 10, 40, 30);
  std::unique_ptr<TTextShape> placed = Document().NewTextShape();
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPlaceText);
  // The press replaces mmPlaceText with mmIgnore, so the pending placement is over once the button
  // comes up.
  Down(220);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIgnore);
  Up(220);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
}

TEST_F(DocumentMouse, PlacingEndsWithTheRelease) {
  std::unique_ptr<TBitmapShape> frame = Document().NewPhotoFrame(true);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmPlaceFrame);
  // A release without a press is enough to end the placing. With false, as below, no waiting
  // starts at all.
  Up(300);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
  std::unique_ptr<TBitmapShape> unplaced = Document().NewPhotoFrame(false);
  EXPECT_EQ(Document().MouseMode(), TDocument::mmIdle);
}

// GetShape answers null whatever was set, so the document gets no shape back from this editor.
class TRecordingEditor : public IPropertyEditor {
 public:
  void SetShape(engine::TdtpShape* shape) override { Shapes.push_back(shape); }
  void SetActive(bool) override {}
  engine::TdtpShape* GetShape() const override { return nullptr; }
  void Refresh() override {}
  std::vector<engine::TdtpShape*> Shapes;
};

TEST_F(DocumentMouse, TheClickThatPlacesAShapeDoesNotReachTheEditor) {
  TRecordingEditor editor;
  Document().SetShapeEditor(&editor);
  std::unique_ptr<TBitmapShape> frame = Document().NewPhotoFrame(true);
  Down(120);
  Up(120);
  EXPECT_TRUE(red_->Selected());
  // The press selects the red frame, but the document withholds that selection from the editor
  // while a shape is being placed.
  EXPECT_TRUE(editor.Shapes.empty());
  Document().DeselectAll();
  Down(30);
  EXPECT_EQ(editor.Shapes.back(), green_) << "once placed, clicks choose again";
  Up(30);
  Document().SetShapeEditor(nullptr);
}

// From a selected fixed frame a click on another frame moves the selection, except with Shift
// while the copy-and-paste manager is on.
TEST_F(DocumentMouse, TheSelectionFollowsAClickFromAFixedFrame) {
  struct TCase {
    const char* what;
    engine::TShiftState shift;
    bool copyPasteManager;
    bool moves;
  };
  const TCase cases[] = {
      {"a plain click", 0, true, true},
      {"Shift with the copy-and-paste manager", ssShift, true, false},
      {"Shift without it", ssShift, false, true},
  };
  for (const TCase& c : cases) {
    Document().SetUseCopyPasteManager(c.copyPasteManager);
    // Each case starts with green selected, so the outcome is either red alone or green alone:
    // Shift with the manager on keeps green, the other two cases hand the selection to red.
    Document().SelectShape(Page().IndexOfShape(green_), false);
    Down(120, c.shift);
    Up(120, c.shift);
    EXPECT_EQ(red_->Selected(), c.moves) << c.what;
    EXPECT_EQ(green_->Selected(), !c.moves) << c.what;
  }
}

}  // namespace
}  // namespace album
