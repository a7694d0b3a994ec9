/*
 * Checks how a picker puts one photo into a cover frame while its preview, its rotation and the
 * frame's turn history stay in step. Setup binds the picker to a frame, with or without a photo to
 * inherit, and comes before Choose and the turns. Results are read from the picker and from the
 * frame, since the picker writes into a frame it was only handed a pointer to.
 */
#include "editor/composition/cover_picker.h"

#include <gtest/gtest.h>

#include "composition_album.h"

namespace editor {
namespace {

class CoverPickerTest : public test::CompositionAlbum {
 protected:
  CoverPickerTest() : frame_(CoverFrame(100, 100)), picker_(document_) {
    picker_.OnChange = [this] { ++changes_; };
  }

  album::TBitmapShape& frame_;
  TCoverPicker picker_;
  int changes_ = 0;
};

// InitX is a fraction of the photo's width: the square frame leaves 3000 - 2000 = 1000 pixels
// over, half on each side, so 500 / 3000 = 0.1667. The full height is used, so InitY is 0.
TEST_F(CoverPickerTest, ChoosingAPhotoCentresItsLargestCropInTheFrame) {
  picker_.Setup(&frame_, 0, "", 0, nullptr);
  EXPECT_EQ(picker_.Caption(), "Imagen 1");
  EXPECT_FALSE(picker_.RotateEnabled());
  const std::string file = Photo("wide.jpg", 3000, 2000).string();
  picker_.Choose(file);
  EXPECT_EQ(picker_.File(), file);
  EXPECT_EQ(picker_.Rotation(), 0);
  EXPECT_TRUE(picker_.RotateEnabled());
  ASSERT_NE(picker_.Preview(), nullptr);
  EXPECT_EQ(picker_.Preview()->Width(), 450);
  EXPECT_EQ(picker_.Preview()->Height(), 300);
  // A 2000 x 2000 crop of the 3000 x 2000 photo.
  EXPECT_NEAR(frame_.InitX(), 0.1667f, 1e-4f);
  EXPECT_NEAR(frame_.InitY(), 0.0f, 1e-6f);
  EXPECT_EQ(SourceOf(frame_), file);
  EXPECT_EQ(changes_, 1);
  EXPECT_FALSE(document_.BulkUpdate()) << "the loading flag is back as it was";
}

TEST_F(CoverPickerTest, TurnsThePreviewAndTheFramesPhotoInQuarterSteps) {
  picker_.Setup(&frame_, 1, "", 0, nullptr);
  picker_.Choose(Photo("wide.jpg", 600, 400).string());
  picker_.RotateRight();
  EXPECT_EQ(picker_.Rotation(), 90);
  EXPECT_EQ(picker_.Preview()->Width(), 300);
  EXPECT_EQ(frame_.RotateHistoricCount(), 1);
  EXPECT_EQ(frame_.GetRotateHistoricItem(0), 1);
  // From 90 the two left turns go through 0 to 270. The history holds the net turn, not a log of
  // three steps, so one left step (0) remains.
  picker_.RotateLeft();
  picker_.RotateLeft();
  EXPECT_EQ(picker_.Rotation(), 270);
  EXPECT_EQ(frame_.RotateHistoricCount(), 1);
  EXPECT_EQ(frame_.GetRotateHistoricItem(0), 0);
  // One change for the choice and one for each of the three turns.
  EXPECT_EQ(changes_, 4);
}

TEST_F(CoverPickerTest, AnotherPhotoAfterATurnGoesInUnturned) {
  picker_.Setup(&frame_, 0, "", 0, nullptr);
  picker_.Choose(Photo("first.jpg", 600, 400).string());
  picker_.RotateRight();
  picker_.Choose(Photo("second.jpg", 600, 400).string());
  EXPECT_EQ(picker_.Rotation(), 0);
  EXPECT_EQ(frame_.RotateHistoricCount(), 0);
}

TEST_F(CoverPickerTest, ASetupInheritsThePhotoWithItsTurn) {
  struct Case {
    int rotation;
    std::vector<int> steps;
  };
  // Step 1 is a quarter right and 0 a quarter left, so 270 is stored as one left step rather than
  // three right ones.
  const Case cases[] = {{0, {}}, {90, {1}}, {180, {1, 1}}, {270, {0}}};
  const std::string file = Photo("wide.jpg", 600, 400).string();
  for (const Case& c : cases) {
    album::TBitmapShape& frame = CoverFrame(80, 60);
    // A size unlike the 450 x 300 preview Choose makes, so a preview rebuilt from the file would
    // show up in the width check.
    auto preview = std::make_unique<platform::TBitmap32>(45, 30);
    TCoverPicker picker(document_);
    picker.Setup(&frame, 1, file, c.rotation, std::move(preview));
    EXPECT_EQ(picker.Caption(), "Imagen 2");
    EXPECT_TRUE(picker.RotateEnabled());
    EXPECT_EQ(picker.Preview()->Width(), 45) << "the preview is kept as given";
    EXPECT_EQ(SourceOf(frame), file);
    std::vector<int> steps;
    for (int i = 0; i < frame.RotateHistoricCount(); ++i)
      steps.push_back(frame.GetRotateHistoricItem(i));
    EXPECT_EQ(steps, c.steps) << c.rotation;
  }
}

}  // namespace
}  // namespace editor
