// The colour effects on a photo frame's rendering: only the photo's rectangle changes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/effects/black_white.h"
#include "album/effects/effects_manager.h"
#include "album/effects/sat_brill_cont.h"
#include "album/effects/sepia.h"
#include "effect_frame_test_support.h"

namespace album {
namespace {

using platform::Color32;
using platform::TColor32;

// Renders a photo of one colour into a marked bitmap, lets a colour effect work on that rendering
// and compares one pixel inside the photo with an expected colour. The frame has to be painted
// before the effect, which changes the pixels it finds in the target. A second pixel outside the
// frame shows whether the effect kept to the photo.
class ColourEffects : public albumtest::EffectFrameTest {
 protected:
  // A 20 x 10 frame at (5, 5) in a 40 x 30 rendering whose pixels outside it are marked.
  TColor32 Painted(TColor32 photo, engine::TdtpEffect& effect, TColor32* outside = nullptr) {
    TBitmapShape& frame = Frame(albumtest::Filled(8, 4, photo), 20, 10, 5, 5);
    platform::TBitmap32 target = albumtest::Filled(40, 30, kMark);
    frame.PaintDIB(target, Info());
    effect.SetShape(&frame);
    effect.PaintEffect(target, Info());
    // The effect is tied to the frame only for this one paint, and the caller's object is handed
    // back without a shape.
    effect.SetShape(nullptr);
    if (outside) *outside = target.Pixel(2, 2);
    // The photo covers x 5 to 24 and y 5 to 14, so (15, 10) lies well inside it, away from the
    // edges, and (2, 2) lies outside.
    return target.Pixel(15, 10);
  }

  static constexpr TColor32 kMark = 0xFF102030;
};

TEST_F(ColourEffects, SepiaOfBlackAndWhite) {
  struct TCase {
    TColor32 Photo;
    TColor32 Expected;
  };
  // Red gains 35 and green 20 while blue stays, with 255 as the ceiling: 100, 100, 100 becomes
  // 135, 120, 100, and white cannot rise further.
  const std::vector<TCase> cases = {{Color32(0, 0, 0), Color32(35, 20, 0)},
                                    {Color32(255, 255, 255), Color32(255, 255, 255)},
                                    {Color32(100, 100, 100), Color32(135, 120, 100)}};
  for (const TCase& c : cases) {
    TSepia sepia;
    TColor32 outside = 0;
    EXPECT_EQ(Painted(c.Photo, sepia, &outside), c.Expected) << std::hex << c.Photo;
    EXPECT_EQ(outside, kMark) << "outside the photo nothing changes";
  }
}

TEST_F(ColourEffects, BlackAndWhiteTurnsThePhotoGrey) {
  TBlackWhite grey;
  // Pure blue counts for little in the grey: 255 ends as 20 in all three channels.
  EXPECT_EQ(Painted(Color32(0, 0, 255), grey), Color32(20, 20, 20));
}

TEST_F(ColourEffects, ContrastComesBeforeBrightnessAndSaturationLast) {
  struct TCase {
    const char* Name;
    int Sat, Brill, Cont;
    TColor32 Photo, Expected;
  };
  // Saturation 255 with brightness and contrast 0 leaves the photo as it is. In the last row the
  // three channels end equal, so no colour remains.
  const std::vector<TCase> cases = {
      {"neutral", 255, 0, 0, Color32(10, 128, 200), Color32(10, 128, 200)},
      {"contrast then brightness", 255, 50, -50, Color32(50, 128, 255), Color32(50, 147, 255)},
      {"brightness then saturation", 155, 10, 0, Color32(90, 190, 190), Color32(150, 150, 150)},
  };
  for (const TCase& c : cases) {
    TSatBrillCont effect;
    effect.Data().SetSat(c.Sat);
    effect.Data().SetBrill(c.Brill);
    effect.Data().SetCont(c.Cont);
    EXPECT_EQ(Painted(c.Photo, effect), c.Expected) << c.Name;
  }
}

}  // namespace
}  // namespace album
