/*
 * Paints a ruler and its corner box into a memory bitmap and checks the outcome two ways: the
 * texts a recording painter was asked to draw, and single pixels read back. Most ruler tests set a
 * unit and a resolution in pixels per millimetre, paint once, then compare against positions
 * worked out by hand. Those positions share a few constants: the band is 33 pixels deep, the start
 * mark sits at coordinate 1, and numbers are centred on their marks. The choice of number spacing
 * is tested apart from painting, through a static function that needs only the pixels per unit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/rs_ruler.h"
#include "engine/document/rs_ruler_corner.h"

namespace {

using engine::TRsRuler;
using engine::TRsRulerCorner;
using platform::TBitmap32;

// Fixed metrics: 6 pixels per character, 13 high; records what is written.
class RecordingTextPainter : public engine::IRulerTextPainter {
 public:
  struct TCall {
    int X, Y;
    std::string Text;
    int Angle;
  };
  void SetFont(const engine::TRulerFont&) override { ++fontsSet; }
  // The fixed size keeps expected positions independent of installed fonts: "10" is 2 x 6 = 12
  // wide, so a centred number starts 6 pixels before its mark.
  platform::TPoint TextExtent(const std::string& text) override {
    return {6 * static_cast<int>(text.size()), 13};
  }
  void TextOut(TBitmap32&, int x, int y, const std::string& text, int angle,
               platform::TColor32) override {
    calls.push_back({x, y, text, angle});
  }
  // Gives the earliest call with exactly this text, or null. The pointer goes into the vector, so
  // another paint that adds calls can leave it dangling.
  const TCall* Find(const std::string& text) const {
    for (const TCall& c : calls)
      if (c.Text == text) return &c;
    return nullptr;
  }
  std::vector<TCall> calls;
  int fontsSet = 0;
};

struct StepCase {
  double dpm;
  engine::TRulerUnit unit;
  double value;
  int group;
  // Distance between two numbered marks, value times pixels per unit: 2 cm at 23 pixels per
  // centimetre is 46.
  double markPixels;
};

class RulerStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(RulerStepTest, ChoosesNumberSpacingAndTickGroup) {
  const StepCase& c = GetParam();
  TRsRuler ruler;
  ruler.SetScreenDpm(c.dpm);
  ruler.SetUnits(c.unit);
  const auto step = TRsRuler::ChooseStep(ruler.PixelsPerUnit());
  // The result is empty when no scale can be drawn, so the test has to stop here before it is
  // dereferenced.
  ASSERT_TRUE(step);
  EXPECT_DOUBLE_EQ(step->Value, c.value);
  EXPECT_EQ(step->Group, c.group);
  EXPECT_NEAR(step->MarkPixels, c.markPixels, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Resolutions, RulerStepTest,
    ::testing::Values(
        // 40 / 5.9 = 6.77 mm per 40 pixels: numbers every 10 mm, ticks every millimetre.
        StepCase{5.905512, engine::ruMilli, 10, 5, 59.05512},
        // 23 pixels per centimetre, e = 1.74: numbers every 2 cm, ticks every 2 mm.
        StepCase{2.3, engine::ruCenti, 2, 5, 46},
        // e = 17.4 mm: one decade up, then 1.74 doubles it.
        StepCase{2.3, engine::ruMilli, 20, 5, 46},
        // Below 1.2: every unit numbered.
        StepCase{5.905512, engine::ruCenti, 1, 5, 59.05512},
        // One pixel per unit, e = 40: one decade up, then 4 gives steps of 50 in twos.
        StepCase{2.3, engine::ruPixel, 50, 2, 50}, StepCase{2.3, engine::ruInch, 1, 5, 58.42}));

TEST(RulerTest, NonPositiveResolutionDrawsNoScale) {
  EXPECT_FALSE(TRsRuler::ChooseStep(0));
  EXPECT_FALSE(TRsRuler::ChooseStep(-3));
  // Zero and negative resolutions have to get through a whole paint as well, not just through the
  // step choice.
  for (double dpm : {0.0, -2.0}) {
    RecordingTextPainter text;
    TRsRuler ruler;
    ruler.SetTextPainter(&text);
    ruler.SetUnits(engine::ruMilli);
    ruler.SetScreenDpm(dpm);
    TBitmap32 bitmap;
    ruler.Paint(bitmap);
    EXPECT_TRUE(text.calls.empty()) << dpm;
  }
}

TEST(RulerTest, OffsetMovesTheNumbers) {
  RecordingTextPainter text;
  TRsRuler ruler;
  ruler.SetTextPainter(&text);
  ruler.SetUnits(engine::ruMilli);
  ruler.SetScreenDpm(5.905512);
  ruler.SetOffset(15);
  TBitmap32 bitmap;
  ruler.Paint(bitmap);
  // 10 mm lies just left of the start and is clipped; 20 mm is 5 mm (29.5 pixels) in.
  const auto* ten = text.Find("10");
  const auto* twenty = text.Find("20");
  ASSERT_TRUE(ten && twenty);
  // X is the left edge and 12 the text width, so this says the whole number ends before the first
  // pixel.
  EXPECT_LT(ten->X + 12, 0);
  // 5 mm x 5.905512 = 29.53, plus the start at 1 gives 30.53, rounded to 31; 6 is half the text
  // width.
  EXPECT_EQ(twenty->X, 31 - 6);
  EXPECT_EQ(twenty->Y, 33 - 13 - 8);
  EXPECT_EQ(text.Find("0"), nullptr);
}

TEST(RulerTest, ShowMinusOffWritesPositiveNumbersLeftOfZero) {
  RecordingTextPainter text;
  TRsRuler ruler;
  ruler.SetTextPainter(&text);
  ruler.SetUnits(engine::ruMilli);
  ruler.SetScreenDpm(5.905512);
  ruler.SetOffset(-25);
  ruler.SetShowMinus(false);
  TBitmap32 bitmap;
  ruler.Paint(bitmap);
  EXPECT_EQ(text.Find("-20"), nullptr);
  ASSERT_NE(text.Find("20"), nullptr);
  // The "20" found here stands for -20 and the "10" for -10. Their marks are at round(30.53) = 31
  // and round(89.58) = 90, hence 59 apart, with the 20 on the left.
  EXPECT_EQ(text.Find("20")->X, text.Find("10")->X - 59);
}

TEST(RulerTest, TicksAreDrawnLongEveryGroup) {
  TRsRuler ruler;
  ruler.SetUnits(engine::ruMilli);
  ruler.SetScreenDpm(5.905512);
  ruler.SetFlat(true);
  TBitmap32 bitmap;
  ruler.Paint(bitmap);
  const platform::TColor32 tick = platform::ColorToColor32(ruler.TickColor());
  // Offset 0: the mark of 0 at x = 1, long (7 pixels); the first small one at round(6.9) = 7.
  EXPECT_EQ(bitmap.Pixel(1, 33 - 7), tick);
  // Row 33 - 7 is reached by long ticks only; a short one starts at row 33 - 5, which the next
  // check confirms.
  EXPECT_NE(bitmap.Pixel(7, 33 - 7), tick);
  EXPECT_EQ(bitmap.Pixel(7, 33 - 5), tick);
  // The fifth small tick (5 mm) is long again.
  EXPECT_EQ(bitmap.Pixel(31, 33 - 7), tick);
}

TEST(RulerTest, VerticalRulersWriteTurnedText) {
  RecordingTextPainter text;
  TRsRuler ruler;
  ruler.SetTextPainter(&text);
  // Turning the ruler upright swaps its sides, 200 x 33 becoming 33 x 200, and going back to a
  // horizontal direction at the end swaps them again.
  ruler.SetDirection(engine::rdLeft);
  EXPECT_EQ(ruler.Width(), 33);
  EXPECT_EQ(ruler.Height(), 200);
  ruler.SetUnits(engine::ruMilli);
  ruler.SetScreenDpm(5.905512);
  TBitmap32 bitmap;
  ruler.Paint(bitmap);
  EXPECT_EQ(bitmap.Width(), 33);
  const auto* ten = text.Find("10");
  ASSERT_NE(ten, nullptr);
  EXPECT_EQ(ten->Angle, 90);
  EXPECT_EQ(ten->X, 33 - 13 - 7);
  // The mark of 10 is at round(59.06 + 1) = 60. Text at 90 degrees runs upwards from its origin,
  // so it starts half its length, 6 pixels, below the mark to be centred on it.
  EXPECT_EQ(ten->Y, 60 + 6);
  ruler.SetDirection(engine::rdBottom);
  EXPECT_EQ(ruler.Width(), 200);
}

TEST(RulerTest, HairLineInvertsItsBand) {
  RecordingTextPainter text;
  TRsRuler ruler;
  ruler.SetTextPainter(&text);
  ruler.SetHairLine(true);
  ruler.SetOffset(1000);  // no tick at the test column
  ruler.SetScreenDpm(2.3);
  TBitmap32 plain, marked;
  ruler.Paint(plain);
  int invalidations = 0;
  // Hooked up after the setup and the first paint, so only the hair line moves are counted; the
  // second move to 50 changes nothing and must stay silent.
  ruler.OnInvalidate = [&] { ++invalidations; };
  ruler.SetHairLinePos(50);
  ruler.SetHairLinePos(50);
  EXPECT_EQ(invalidations, 1);
  ruler.Paint(marked);
  const int y = 33 - 13 - 7;
  // Position 50 marks column 49, as the line lies one pixel before it. The XOR flips the three
  // colour bytes and leaves alpha alone; row 33 - 8 is already outside the inverted band.
  EXPECT_EQ(marked.Pixel(49, y), plain.Pixel(49, y) ^ 0x00FFFFFFu);
  EXPECT_EQ(marked.Pixel(50, y), plain.Pixel(50, y));
  EXPECT_EQ(marked.Pixel(49, 33 - 8), plain.Pixel(49, 33 - 8));
}

// The offset is held in the current unit, so a unit change has to rescale it to keep the same
// place: 254 mm / 25.4 = 10 inches.
TEST(RulerTest, UnitChangeConvertsTheOffset) {
  TRsRuler ruler;
  ruler.SetUnits(engine::ruMilli);
  ruler.SetOffset(254);
  ruler.SetUnits(engine::ruInch);
  EXPECT_NEAR(ruler.Offset(), 10, 1e-9);
}

TEST(RulerCornerTest, UnitTextAndHint) {
  TRsRulerCorner corner;
  EXPECT_EQ(corner.UnitText(), "cm");
  EXPECT_EQ(corner.Hint(), "centimeter");
  corner.SetUnits(engine::ruInch);
  EXPECT_EQ(corner.UnitText(), "in");
  EXPECT_EQ(corner.Hint(), "inch");
  RecordingTextPainter text;
  corner.SetTextPainter(&text);
  corner.SetUnits(engine::ruNone);
  EXPECT_EQ(corner.UnitText(), "");
  EXPECT_EQ(corner.Hint(), "");
  corner.SetUnits(engine::ruMilli);
  TBitmap32 bitmap;
  corner.Paint(bitmap);
  ASSERT_EQ(text.calls.size(), 1u);
  // b = 19; x = 24 + (13 - 12 + 4) / 2 - 19 + 1.
  EXPECT_EQ(text.calls[0].X, 24 + 2 - 19 + 1);
  EXPECT_EQ(text.calls[0].Y, 24 - 19 - 1);
  EXPECT_EQ(bitmap.Pixel(23 - 3, 24 - 10), platform::ColorToColor32(corner.ScaleColor()));
}

}  // namespace
