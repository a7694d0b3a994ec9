// The photo frame's pre-effects: their journal and the paint step that runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "album/effects/blur_effect.h"
#include "album/effects/emboss_effect.h"
#include "album/effects/stretch_histogram_effect.h"
#include "photo_frame_test_support.h"

namespace album {
namespace {

namespace fs = std::filesystem;

// Drives one photo frame through adding, deleting, changing and clearing its pre-effects, and
// checks both the effect list and the undo journal after each move. The journal tests start from a
// loaded frame with an empty journal, make each change as a single undo step, and compare the list
// as one string of class names. The paint tests draw the frame into a bitmap in memory and read
// pixels back, then look at the decoded picture to prove that the effects did not write into it.
// The sharpening switch is static, so a paint test sets it before it paints.
class PhotoFramePreEffects : public albumtest::PhotoFrameTest {
 protected:
  // The journal is cleared after the picture is loaded, because loading is journaled too and its
  // entry would otherwise be counted with those under test.
  TBitmapShape& Framed() {
    TBitmapShape& frame = Frame();
    frame.SetFileName(Png("a.png", 80, 60).string());
    Document().ClearUndo();
    return frame;
  }
  // Everything the action records falls between one begin and one end, so a single Undo() takes it
  // all back.
  void Act(const std::function<void()>& action) {
    Document().BeginUndo("action");
    action();
    Document().EndUndo();
  }
  // Joins the names in list order, so one comparison checks the order as well as the members; an
  // empty list gives an empty string.
  static std::string Classes(const TBitmapShape& frame) {
    std::string names;
    for (int i = 0; i < frame.PreEffectCount(); ++i)
      names += std::string(i ? "," : "") + frame.GetPreEffect(i)->ClassName();
    return names;
  }
};

TEST_F(PhotoFramePreEffects, AddingAndDeletingAreUndoneAndRedone) {
  TBitmapShape& frame = Framed();
  EXPECT_EQ(frame.AddPreEffect(nullptr), -1);
  Act([&] { EXPECT_EQ(frame.AddPreEffect(std::make_unique<TEmbossEffect>()), 0); });
  auto blur = std::make_unique<TBlurEffect>();
  // Set before the effect is in the frame, so 7 reaches the journal only through the entries for
  // adding and deleting the effect.
  blur->Parameter()->Setvalue(7);
  Act([&] { EXPECT_EQ(frame.AddPreEffect(std::move(blur)), 1); });
  ASSERT_EQ(Classes(frame), "TEmbossEffect,TBlurEffect");
  Act([&] { frame.DeletePreEffect("TBlurEffect"); });
  EXPECT_EQ(Classes(frame), "TEmbossEffect");
  // The inverse of a deletion keeps class and strength as "TBlurEffect@7", which is what lets the
  // undo below bring the blur back with 7.
  EXPECT_EQ(Document().GetUndoCommand(Document().GetUndoCount() - 1)->Value, "TBlurEffect@7");

  Document().Undo();
  ASSERT_EQ(Classes(frame), "TEmbossEffect,TBlurEffect");
  EXPECT_EQ(frame.FindPreEffect("TBlurEffect")->Parameter()->value(), 7);
  Document().Undo();
  EXPECT_EQ(Classes(frame), "TEmbossEffect");
  Document().Redo();
  EXPECT_EQ(Classes(frame), "TEmbossEffect,TBlurEffect");
  EXPECT_EQ(frame.FindPreEffect("TBlurEffect")->Parameter()->value(), 7);
  EXPECT_EQ(frame.GetPreEffect(5), nullptr);
}

TEST_F(PhotoFramePreEffects, UndoingABlurStrengthRestoresThePreviousOne) {
  TBitmapShape& frame = Framed();
  frame.AddPreEffect(std::make_unique<TBlurEffect>());
  // The reference is read again after Undo and Redo, so both must change this object's value and
  // not put a new effect in its place.
  TPreEffect& blur = *frame.FindPreEffect("TBlurEffect");
  frame.SetBlurValue(blur, 4);
  Document().ClearUndo();
  Act([&] { frame.SetBlurValue(blur, 9); });
  Document().Undo();
  EXPECT_EQ(blur.Parameter()->value(), 4);
  Document().Redo();
  EXPECT_EQ(blur.Parameter()->value(), 9);
  ASSERT_EQ(Document().GetUndoCount(), 1) << "one inverse entry";
}

TEST_F(PhotoFramePreEffects, AReplayedBlurStrengthAddsTheBlurWhenMissing) {
  TBitmapShape& frame = Framed();
  // No blur exists yet: the replay has to create one before it can set 12.
  frame.SetPropertyByName("SetBlurValue:value", "12");
  ASSERT_TRUE(frame.HasPreEffect("TBlurEffect"));
  EXPECT_EQ(frame.FindPreEffect("TBlurEffect")->Parameter()->value(), 12);
  EXPECT_EQ(Document().GetUndoCount(), 0) << "no blur before, so no inverse";
  EXPECT_THROW(frame.SetPropertyByName("PreeffectDel:Name@value", "TNoSuchEffect@1"),
               std::exception);
}

TEST_F(PhotoFramePreEffects, ANewPictureOrThePlaceholderClearsThem) {
  TBitmapShape& frame = Framed();
  Document().SetUseCopyPasteManager(false);
  frame.AddPreEffect(std::make_unique<TEmbossEffect>());
  frame.SetFileName(Png("b.png", 30, 30).string());
  EXPECT_EQ(frame.PreEffectCount(), 0);
  frame.AddPreEffect(std::make_unique<TEmbossEffect>());
  Document().ClearUndo();
  frame.ClearContent();
  EXPECT_EQ(frame.PreEffectCount(), 0);
  frame.AddPreEffect(std::make_unique<TEmbossEffect>());
  // Drops the entry of the preceding add, so a count of 0 at the end speaks for ClearPreEffects
  // alone.
  Document().ClearUndo();
  frame.ClearPreEffects();
  EXPECT_EQ(frame.PreEffectCount(), 0);
  EXPECT_EQ(Document().GetUndoCount(), 0) << "clearing records nothing";
}

// A picture of grey levels from 100 to 150 left to right.
fs::path Dull(const fs::path& folder) {
  platform::TBitmap32 picture(51, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 51; ++x) {
      // One level per column: column 0 gives 100 and column 50 gives 150, the same in all three
      // channels, so red alone can stand for the grey.
      const uint32_t v = 100 + x;
      picture.SetPixel(x, y, 0xFF000000u | v << 16 | v << 8 | v);
    }
  const fs::path file = folder / "dull.png";
  engine::SaveBitmap32ToPngFile(picture, file, false, 6);
  return file;
}

// The lowest and highest red value inside the frame's paint rectangle.
std::pair<int, int> RedRange(const platform::TBitmap32& target, const platform::TRect& rect) {
  // Both start at the wrong end so that the first pixel replaces them; the loops leave out a
  // one-pixel border, where edges may be blended.
  int low = 255, high = 0;
  for (int y = rect.Top + 1; y < rect.Bottom - 1; ++y)
    for (int x = rect.Left + 1; x < rect.Right - 1; ++x) {
      const int red = (target.Pixel(x, y) >> 16) & 0xFF;
      low = std::min(low, red);
      high = std::max(high, red);
    }
  return {low, high};
}

TEST_F(PhotoFramePreEffects, AHistogramStretchLevelsThePaintedPixels) {
  for (bool sharpen : {false, true}) {
    SCOPED_TRACE(sharpen);
    TBitmapShape::SetSharpenDisabled(!sharpen);
    TBitmapShape& frame = Frame();
    frame.SetStretchShape(true);
    frame.SetFileName(Dull(Images()).string());
    auto paint = [&] {
      platform::TBitmap32 target(200, 200);
      engine::TdtpPaintInfo info;
      info.Scale = 1;
      frame.PaintDIB(target, info);
      return RedRange(target, frame.GetPaintRect(1));
    };
    const auto [plainLow, plainHigh] = paint();
    EXPECT_GE(plainLow, 95);
    EXPECT_LE(plainHigh, 155);
    frame.AddPreEffect(std::make_unique<TStretchHistogramEffect>());
    const auto [low, high] = paint();
    // Spreading 100..150 over the full range takes 100 to 0 and 150 to 255; the margin of 5 allows
    // for resampling.
    EXPECT_LE(low, 5);
    EXPECT_GE(high, 250);
    const platform::TBitmap32* photo = frame.Photo();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->Pixel(0, 0) & 0xFF, 100u) << "the shared picture stays as decoded";
  }
}

TEST_F(PhotoFramePreEffects, PreEffectsRunOnACopyOfThePicture) {
  TBitmapShape::SetSharpenDisabled(true);
  TBitmapShape& frame = Framed();
  frame.SetStretchShape(true);
  platform::TBitmap32 plain(200, 200), embossed(200, 200);
  engine::TdtpPaintInfo info;
  info.Scale = 1;
  frame.PaintDIB(plain, info);
  // A copy of the pixels, not a reference, or the loop below would compare the picture with
  // itself.
  const platform::TBitmap32 decoded(*frame.Photo());
  frame.AddPreEffect(std::make_unique<TEmbossEffect>());
  frame.PaintDIB(embossed, info);
  const platform::TRect rect = frame.GetPaintRect(1);
  EXPECT_NE(plain.Pixel(rect.Left + 5, rect.Top + 5), embossed.Pixel(rect.Left + 5, rect.Top + 5));
  for (int y = 0; y < decoded.Height(); ++y)
    for (int x = 0; x < decoded.Width(); ++x)
      ASSERT_EQ(frame.Photo()->Pixel(x, y), decoded.Pixel(x, y));
  EXPECT_EQ(frame.DecodeCount(), 1);
}

}  // namespace
}  // namespace album
