/*
 * Checks the toolbox drags from the button press to the drag image, with no document or window
 * involved. TDragStart decides when a press turns into a drag, and the colour, image and text
 * buttons are then wrapped in drag objects whose kind, image and hot spot are read back. The test
 * icons are filled with one known colour, so their place inside a larger image can be found by
 * searching its pixels.
 */
#include <gtest/gtest.h>

#include "sources/drag/drag_color.h"
#include "sources/drag/drag_object_color.h"
#include "sources/drag/drag_object_ima.h"
#include "sources/drag/drag_object_text.h"

namespace sources {
namespace {

using TButton = TDragStart::TButton;

// Opaque, with three different channel values, so an image with red and blue swapped would not
// match it.
constexpr platform::TColor32 kIcon = 0xFF2040A0;

platform::TBitmap32 Icon(int width, int height) {
  platform::TBitmap32 icon(width, height);
  icon.Clear(kIcon);
  return icon;
}

// The smallest rectangle of the image holding the icon's colour.
platform::TRect IconRect(const platform::TBitmap32& image) {
  // Starts inside out, so the first matching pixel sets all four edges. Right and Bottom are one
  // past the last pixel, and an image without the colour returns the starting values unchanged.
  platform::TRect r{image.Width(), image.Height(), 0, 0};
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.Pixel(x, y) == kIcon) {
        r.Left = std::min(r.Left, x);
        r.Top = std::min(r.Top, y);
        r.Right = std::max(r.Right, x + 1);
        r.Bottom = std::max(r.Bottom, y + 1);
      }
  return r;
}

TEST(ToolboxDragStart, OnlyTheLeftButtonStartsADragAfterFivePixels) {
  for (const TButton button : {TButton::Right, TButton::Middle}) {
    TDragStart start;
    EXPECT_FALSE(start.Press(button, {10, 10}));
    EXPECT_FALSE(start.Move({40, 40}));
  }
  TDragStart start;
  EXPECT_TRUE(start.Press(TButton::Left, {10, 10}));
  // The distance is taken per axis: this move is 4 across and 4 up, about 5.7 in a straight line,
  // and still does not start a drag. The move to (15, 10) is 5 on one axis and does.
  EXPECT_FALSE(start.Move({14, 6})) << "four pixels are not yet a drag";
  EXPECT_TRUE(start.Starting());
  EXPECT_TRUE(start.Move({15, 10}));
  EXPECT_FALSE(start.Move({30, 10})) << "the drag starts once";
  // Pressing again arms the start anew after the finished drag, so the release has something to
  // disarm.
  start.Press(TButton::Left, {0, 0});
  start.Release();
  EXPECT_FALSE(start.Move({20, 0})) << "a release disarms it";
}

TEST(ToolboxDragImages, TheSwatchShowsSeventyFiveSquareWhateverItsSize) {
  for (const auto& [width, height] : {std::pair{20, 10}, std::pair{300, 40}, std::pair{75, 75}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    TDragColor swatch(width, height);
    // The colour has red in its lowest byte: 0x00336699 is blue 33, green 66 and red 99. The
    // bitmap's pixels keep red above blue, hence 0xFF996633 below.
    swatch.SetColor(0x00336699);
    EXPECT_EQ(swatch.Swatch().Width(), width);
    EXPECT_EQ(swatch.Swatch().Pixel(0, 0), 0xFF996633u) << "opaque, red and blue in place";
    const TDragObjectColor drag(swatch);
    const TDragImage image = drag.GetDragImages();
    EXPECT_EQ(image.Image.Width(), 75);
    EXPECT_EQ(image.Image.Height(), 75);
    // The far corner shows that the whole square is filled, even from a swatch of 20 x 10, which
    // is smaller than the image.
    EXPECT_EQ(image.Image.Pixel(74, 74), 0xFF996633u);
    EXPECT_EQ(image.HotSpot, (platform::TPoint{0, 0}));
    EXPECT_EQ(drag.Kind(), album::IDragSource::TKind::Color);
  }
}

TEST(ToolboxDragImages, AGradientPreviewIsStretchedToThePanel) {
  TDragColor swatch(40, 20);
  platform::TBitmap32 gradient(2, 1);
  gradient.SetPixel(0, 0, 0xFF000000);
  gradient.SetPixel(1, 0, 0xFFFFFFFF);
  swatch.SetBitmap(gradient);
  EXPECT_EQ(swatch.Swatch().Width(), 40);
  EXPECT_EQ(swatch.Swatch().Height(), 20);
  // Loose bounds, so the test holds whether the stretch repeats the two pixels or blends between
  // them.
  EXPECT_LT(platform::Intensity(swatch.Swatch().Pixel(0, 10)), 64);
  EXPECT_GT(platform::Intensity(swatch.Swatch().Pixel(39, 10)), 192);
}

// The buttons' drag image is the button's size with the icon centred by integer division.
TEST(ToolboxDragImages, TheButtonsShowTheirIconCentred) {
  struct TCase {
    int IconW, IconH, ButtonW, ButtonH;
    platform::TPoint At;
  };
  // The offset is half the spare room, rounded down: (49 - 32) / 2 = 8 and (38 - 32) / 2 = 3. The
  // 16-pixel icon gets 33 / 2 = 16 and 22 / 2 = 11, and an icon of the button's own size starts at
  // 0.
  const TCase cases[] = {
      {32, 32, 49, 38, {8, 3}}, {16, 16, 49, 38, {16, 11}}, {49, 38, 49, 38, {0, 0}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.IconW) + " on " + std::to_string(c.ButtonW));
    const TDragIma ima(Icon(c.IconW, c.IconH), c.ButtonW, c.ButtonH);
    const TDragText text(Icon(c.IconW, c.IconH), c.ButtonW, c.ButtonH, TDragText::tkBubble);
    for (const TDragImage& image :
         {TDragObjectIma(ima).GetDragImages(), TDragObjectText(text).GetDragImages()}) {
      EXPECT_EQ(image.Image.Width(), c.ButtonW);
      EXPECT_EQ(image.Image.Height(), c.ButtonH);
      const platform::TRect icon = IconRect(image.Image);
      EXPECT_EQ(icon, (platform::TRect{c.At.X, c.At.Y, c.At.X + c.IconW, c.At.Y + c.IconH}));
      EXPECT_EQ(image.HotSpot, (platform::TPoint{0, 0}));
    }
  }
}

TEST(ToolboxDragObjects, TellTheDocumentTheirKindAndCarryNoItems) {
  const TDragIma ima(Icon(4, 4), 49, 38);
  const TDragText text(Icon(4, 4), 49, 38, TDragText::tkCurved);
  const TDragObjectIma imaDrag(ima);
  const TDragObjectText textDrag(text);
  EXPECT_EQ(imaDrag.Kind(), album::IDragSource::TKind::Image);
  EXPECT_EQ(textDrag.Kind(), album::IDragSource::TKind::Text);
  // The addresses are compared: the drag object refers to the button and holds no copy, so the
  // button has to outlive the drag.
  EXPECT_EQ(&imaDrag.Button(), &ima);
  EXPECT_EQ(textDrag.Button().TextKind(), TDragText::tkCurved);
  EXPECT_TRUE(imaDrag.Items().empty());
  EXPECT_TRUE(imaDrag.Files().empty()) << "an empty image box";
}

}  // namespace
}  // namespace sources
