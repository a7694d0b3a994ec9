/*
 * Drives the picture adjustments of the edited shape and checks the stored values together with
 * the undo steps they leave. Each test loads a shape with Edit, which empties the journal, and
 * then calls TImageAdjustments on the shared model. Colour modes are looked up as effects on the
 * frame, while blur and automatic enhancement are found among its pre-effects. Shapes that are not
 * pictures are covered too: they are refused, or take only brush and pen colours.
 */
#include "editor/properties/image_adjustments.h"

#include <gtest/gtest.h>

#include "album/effects/black_white.h"
#include "album/effects/blur_effect.h"
#include "album/effects/effects_manager.h"
#include "album/effects/sepia.h"
#include "album/effects/stretch_histogram_effect.h"
#include "album/shapes/background.h"
#include "album/shapes/forma_shape.h"
#include "frame_command_fixture.h"

namespace editor {
namespace {

using TColorMode = TImageAdjustments::TColorMode;

class ImageAdjustmentsTest : public editortest::FrameCommandTest {
 protected:
  // The manager returns three values through references; contrast and brightness are fetched only
  // because the call demands them.
  int Saturation(album::TBitmapShape& frame) {
    int sat = 0, cont = 0, brill = 0;
    album::TEffectsManager(&frame).GetSatContBrill(sat, cont, brill);
    return sat;
  }

  TImageAdjustments adjust{model};
};

TEST_F(ImageAdjustmentsTest, SaturationSliderStoresAroundTheMiddle) {
  album::TBitmapShape& frame = Edit(Photo());
  // The stored value is 255 plus twice the slider: -50 gives 155, 50 gives 355 and the middle
  // gives 255.
  const struct { int Slider, Stored; } cases[] = {{-50, 155}, {50, 355}, {0, 255}};
  for (const auto& c : cases) {
    adjust.ApplyColourAdjustments(0, c.Slider, 0, TColorMode::Color);
    EXPECT_EQ(Saturation(frame), c.Stored) << c.Slider;
    EXPECT_EQ(Document().GetUndoCaption(), "Efecto color");
  }
}

TEST_F(ImageAdjustmentsTest, EachSliderValueIsOneUndoStep) {
  album::TBitmapShape& frame = Edit(Photo());
  for (int slider : {1, 2, 3}) adjust.ApplyColourAdjustments(0, slider, 0, TColorMode::Color);
  // The sliders 1, 2 and 3 store 257, 259 and 261. Each undo goes back one of them, ending at the
  // neutral 255.
  for (int expected : {259, 257, 255}) {
    Document().Undo();
    EXPECT_EQ(Saturation(frame), expected);
  }
}

TEST_F(ImageAdjustmentsTest, SepiaAfterBlackAndWhiteLeavesOnlySepia) {
  album::TBitmapShape& frame = Edit(Photo());
  // The modes exclude each other: choosing one removes the effect of the previous one, and Color
  // removes both without adding another.
  adjust.ApplyColourAdjustments(0, 0, 0, TColorMode::BlackWhite);
  EXPECT_TRUE(frame.FindEffect<album::TBlackWhite>());
  adjust.ApplyColourAdjustments(0, 0, 0, TColorMode::Sepia);
  EXPECT_FALSE(frame.FindEffect<album::TBlackWhite>());
  EXPECT_TRUE(frame.FindEffect<album::TSepia>());
  adjust.ApplyColourAdjustments(0, 0, 0, TColorMode::Color);
  EXPECT_FALSE(frame.FindEffect<album::TSepia>());
  EXPECT_TRUE(mails.empty());
}

TEST_F(ImageAdjustmentsTest, AVectorShapeIsNoPictureAndEmptiesTheFrame) {
  Edit(Add<album::TFormaShape>());
  adjust.ApplyColourAdjustments(0, 10, 0, TColorMode::Color);
  // Applying colours to a shape that is no picture sends a mail naming the call and the class,
  // unloads the shape from the model and records nothing.
  EXPECT_EQ(mails, std::vector<std::string>{"ApplyEffects:TFormaShape"});
  EXPECT_EQ(model.GetShape(), nullptr);
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(ImageAdjustmentsTest, BlurAddsItsPreEffectAsAStepOfItsOwn) {
  album::TBitmapShape& frame = Edit(Photo());
  adjust.SetBlur(3);
  ASSERT_TRUE(frame.FindPreEffect(album::TBlurEffect::kClassName));
  EXPECT_EQ(frame.FindPreEffect(album::TBlurEffect::kClassName)->Parameter()->value(), 3);
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar difuminado");
  // The first blur makes two steps: the effect is added with the value 1, then set to 3. The first
  // undo therefore shows 1, and only the second removes the effect.
  Document().Undo();
  ASSERT_TRUE(frame.FindPreEffect(album::TBlurEffect::kClassName));
  EXPECT_EQ(frame.FindPreEffect(album::TBlurEffect::kClassName)->Parameter()->value(), 1);
  Document().Undo();
  EXPECT_FALSE(frame.FindPreEffect(album::TBlurEffect::kClassName));
}

TEST_F(ImageAdjustmentsTest, BlurBackToZeroRemovesItInOneStep) {
  album::TBitmapShape& frame = Edit(Photo());
  adjust.SetBlur(3);
  // Kept as a base line, because setting the first blur has already recorded more than one step.
  const int steps = Document().GetUndoCount();
  adjust.SetBlur(0);
  EXPECT_FALSE(frame.FindPreEffect(album::TBlurEffect::kClassName));
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar difuminado");
  Document().Undo();
  EXPECT_EQ(Document().GetUndoCount(), steps);
  EXPECT_EQ(frame.FindPreEffect(album::TBlurEffect::kClassName)->Parameter()->value(), 3);
  adjust.SetBlur(0);
  // The blur is already gone here, so this second call must not add an empty step to the journal.
  adjust.SetBlur(0);
  EXPECT_EQ(Document().GetUndoCount(), steps + 1) << "zero without a blur records nothing";
}

TEST_F(ImageAdjustmentsTest, AutomaticEnhancementIsAPreEffect) {
  album::TBitmapShape& frame = Edit(Photo());
  adjust.SetAutoEnhance(true);
  EXPECT_TRUE(frame.HasPreEffect(album::TStretchHistogramEffect::kClassName));
  EXPECT_EQ(Document().GetUndoCaption(), "Aplicar automejora");
  adjust.SetAutoEnhance(false);
  EXPECT_FALSE(frame.HasPreEffect(album::TStretchHistogramEffect::kClassName));
  Document().Undo();
  EXPECT_TRUE(frame.HasPreEffect(album::TStretchHistogramEffect::kClassName));
}

TEST_F(ImageAdjustmentsTest, TransparencyStoresMasterAlpha) {
  album::TBitmapShape& frame = Edit(Photo());
  // The alphas lie on a straight line from 255 at 0 percent to 10 at 90 percent. Halfway, 45
  // percent falls on 132.5 and is expected as 132.
  const struct { int Percent, Alpha; } cases[] = {{45, 132}, {90, 10}, {0, 255}};
  for (const auto& c : cases) {
    adjust.SetTransparency(c.Percent);
    EXPECT_EQ(frame.MasterAlpha(), c.Alpha) << c.Percent;
    EXPECT_EQ(Document().GetUndoCaption(), "Aplicar transparencia");
  }
  // The last case went from 90 to 0 percent, so one undo brings back the alpha of 90 percent,
  // which is 10.
  Document().Undo();
  EXPECT_EQ(frame.MasterAlpha(), 10);
}

// Brush and pen colours are written straight to the shape; undo cannot take them back.
TEST_F(ImageAdjustmentsTest, VectorColoursAreNotJournalled) {
  album::TFormaShape& forma = Edit(Add<album::TFormaShape>());
  adjust.SetBrushColor(0x123456);
  adjust.SetPenColor(0x654321);
  EXPECT_EQ(forma.BrushColor(), 0x123456u);
  EXPECT_EQ(forma.PenColor(), 0x654321u);
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(ImageAdjustmentsTest, TheRetouchWindowGetsOnlyAPictureWhenNothingElseRuns) {
  std::vector<const album::TBitmapShape*> opened;
  adjust.OnRetouch = [&](album::TBitmapShape& shape) { opened.push_back(&shape); };
  album::TBitmapShape& photo = Edit(Photo());
  // The argument says that something else is running, and then the callback must not be called
  // even for a valid picture.
  adjust.OpenRetouch(true);
  EXPECT_TRUE(opened.empty()) << "the hourglass is shown";
  adjust.OpenRetouch(false);
  EXPECT_EQ(opened, std::vector<const album::TBitmapShape*>{&photo});
  album::TBackGround& background = Add<album::TBackGround>();
  // The background is marked as not empty but has no file name, so the empty flag alone is not
  // enough to open the window.
  background.SetEmpty(false);
  Edit(background);
  // Makes sure the background really is loaded; otherwise the refusal below could come merely from
  // a frame without a shape.
  ASSERT_EQ(model.GetShape(), &background);
  adjust.OpenRetouch(false);
  EXPECT_EQ(opened.size(), 1u) << "a background without a picture";
}

}  // namespace
}  // namespace editor
