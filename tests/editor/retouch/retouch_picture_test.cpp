/*
 * Compares the cached rendering of a retouched photo with a slow one made from scratch.
 * TRetouchPicture keeps the corrected photo, changes it as areas and a preview are set, and
 * renders just the visible part; FromScratch corrects a fresh copy and draws the whole box before
 * cutting that part out. The two must agree pixel for pixel, so a stale region or a wrong source
 * size shows as a difference.
 */
#include "editor/retouch/retouch_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/effects/red_eye_correction.h"
#include "editor/retouch/retouch_geometry.h"
#include "platform/resamplers.h"

namespace editor {
namespace {

// 480 x 360 with red eyes scattered over a grey-green ground.
platform::TBitmap32 Photo() {
  platform::TBitmap32 photo(480, 360);
  for (int y = 0; y < photo.Height(); ++y)
    for (int x = 0; x < photo.Width(); ++x) {
      // Blocks of 12 x 12 pixels, red along every third diagonal, so the areas below take in both
      // red and plain ground.
      const bool eye = (x / 12 + y / 12) % 3 == 0;
      photo.SetPixel(x, y,
                     eye ? platform::Color32(uint8_t(200 + x % 50), uint8_t(20 + y % 30), 30)
                         : platform::Color32(90, uint8_t(100 + x % 40), uint8_t(80 + y % 60)));
    }
  return photo;
}

const album::TRedEyeList kAreas = {{0, 0, 0.1f, 0.1f, 0.3f, 0.2f}, {0, 0, 0.5f, 0.4f, 0.4f, 0.5f}};
const album::TRedEyeEffect kPreview(0, 0, 0.2f, 0.6f, 0.25f, 0.3f);
// In pixels this is 24..168 x 180..288 and kPreview is 96..216 x 216..324. They overlap, so
// replacing one by the other has to restore the shared part before correcting it anew.
const album::TRedEyeEffect kOtherPreview(0, 0, 0.05f, 0.5f, 0.3f, 0.3f);

// Each pixel the rounded average of its four.
platform::TBitmap32 Halved(const platform::TBitmap32& whole) {
  platform::TBitmap32 half(whole.Width() / 2, whole.Height() / 2);
  for (int y = 0; y < half.Height(); ++y)
    for (int x = 0; x < half.Width(); ++x) {
      uint32_t pixel = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        // Starting at 2 makes the division by 4 round to nearest: values 1, 1, 1, 0 give 5 / 4 = 1
        // instead of 0.
        uint32_t sum = 2;
        for (int k = 0; k < 4; ++k)
          sum += (whole.Pixel(2 * x + k % 2, 2 * y + k / 2) >> shift) & 255;
        pixel |= (sum / 4) << shift;
      }
      half.SetPixel(x, y, pixel);
    }
  return half;
}

// The whole view as rendering from scratch makes it: a fresh copy with every area corrected,
// halved while the half still covers the paint box, stretched whole over a bitmap of the paint
// box's size; then the part inside the page.
platform::TBitmap32 FromScratch(const TRetouchGeometry& geometry, album::TRedEyeList areas) {
  platform::TBitmap32 copy = Photo();
  album::ApplyRedEyeList(copy, copy.Width(), areas, copy.Height());
  const platform::TRect box = geometry.PaintBox();
  while (copy.Width() / 2 >= box.Width() && copy.Height() / 2 >= box.Height()) copy = Halved(copy);
  // Set after the halving, which replaces copy by new bitmaps.
  copy.SetResampler(std::make_unique<platform::TLinearResampler>());
  platform::TBitmap32 whole(box.Width(), box.Height());
  whole.Draw(whole.BoundsRect(), copy.BoundsRect(), copy);
  const platform::TRect visible = geometry.Visible();
  platform::TBitmap32 part(visible.Width(), visible.Height());
  // Visible is in page coordinates, while whole starts at the box's corner, so the corner is
  // subtracted.
  part.Draw(0, 0,
            {visible.Left - box.Left, visible.Top - box.Top, visible.Right - box.Left,
             visible.Bottom - box.Top},
            whole);
  return part;
}

::testing::AssertionResult SamePixels(const platform::TBitmap32& a, const platform::TBitmap32& b) {
  // Sizes are compared first, since the loops below read b at a's coordinates.
  if (a.Width() != b.Width() || a.Height() != b.Height())
    return ::testing::AssertionFailure()
           << a.Width() << "x" << a.Height() << " against " << b.Width() << "x" << b.Height();
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.Pixel(x, y) != b.Pixel(x, y))
        return ::testing::AssertionFailure() << "pixel " << x << "," << y;
  return ::testing::AssertionSuccess();
}

// The photo is fitted to 100 x 75 on this small page. The pan comes last because its limits depend
// on the zoomed size.
TRetouchGeometry View(int zoomIn, int zoomOut, int dx, int dy) {
  TRetouchGeometry geometry;
  geometry.SetPage(100, 80);
  geometry.SetPicture(480, 360);
  geometry.Fit();
  for (int i = 0; i < zoomIn; ++i) geometry.ZoomIn();
  for (int i = 0; i < zoomOut; ++i) geometry.ZoomOut();
  geometry.Pan(dx, dy);
  return geometry;
}

TEST(RetouchPicture, TheVisiblePartIsTheWholeRenderingsPart) {
  struct Case {
    const char* name;
    int zoomIn, zoomOut, dx, dy;
    bool preview;
  };
  // The source is the smallest halving that still covers the box: 120 x 90 for the fitted 100 x
  // 75, 240 x 180 after four or eight steps in, and the photo itself after 25, when the box is
  // over 1000 wide. The pan of -5000 is clamped to the far edges.
  const std::vector<Case> cases = {
      {"fitted: from the quarter", 0, 0, 0, 0, false},
      {"zoomed out: from the quarter", 0, 3, 0, 0, true},
      {"zoomed in and panned: from the half", 4, 0, -20, -7, false},
      {"zoomed in far, at the far edges: from the photo", 25, 0, -5000, -5000, true},
      {"zoomed in, with the selection's correction: from the half", 8, 0, -100, -30, true},
  };
  for (const Case& c : cases) {
    const TRetouchGeometry geometry = View(c.zoomIn, c.zoomOut, c.dx, c.dy);
    TRetouchPicture picture;
    picture.Load(Photo(), kAreas);
    album::TRedEyeList areas = kAreas;
    if (c.preview) {
      picture.SetPreview(kPreview);
      // The preview goes last in the expected list, as it is applied on top of the accepted areas.
      areas.push_back(kPreview);
    }
    platform::TBitmap32 view;
    picture.Render(geometry.PaintBox(), geometry.Visible(), view);
    EXPECT_TRUE(SamePixels(view, FromScratch(geometry, areas))) << c.name;
  }
}

TEST(RetouchPicture, AMovedOrClosedPreviewLeavesNoTrace) {
  const TRetouchGeometry geometry = View(2, 0, -10, -10);
  TRetouchPicture picture;
  picture.Load(Photo(), kAreas);
  platform::TBitmap32 view;
  picture.SetPreview(kPreview);
  // Set without a render in between, so the first preview has to be undone here and not at drawing
  // time.
  picture.SetPreview(kOtherPreview);
  picture.Render(geometry.PaintBox(), geometry.Visible(), view);
  album::TRedEyeList areas = kAreas;
  areas.push_back(kOtherPreview);
  EXPECT_TRUE(SamePixels(view, FromScratch(geometry, areas)));
  picture.SetPreview(std::nullopt);
  picture.Render(geometry.PaintBox(), geometry.Visible(), view);
  EXPECT_TRUE(SamePixels(view, FromScratch(geometry, kAreas)));
}

TEST(RetouchPicture, APreviewOverTheEdgeKeepsThePixelsOutside) {
  TRetouchPicture picture;
  picture.Load(Photo(), {});
  // A copy is needed, because the corrected picture itself changes with the preview.
  const platform::TBitmap32 before = picture.Corrected();
  // Only columns 432 to 480 and rows 0 to 108 of this area lie inside the photo; both the
  // correction and its undoing have to be cut to them.
  picture.SetPreview(album::TRedEyeEffect(0, 0, 0.9f, -0.2f, 0.5f, 0.5f));
  EXPECT_FALSE(SamePixels(picture.Corrected(), before));
  picture.SetPreview(std::nullopt);
  EXPECT_TRUE(SamePixels(picture.Corrected(), before));
}

TEST(RetouchPicture, NewAreasStartFromTheLoadedPhoto) {
  TRetouchPicture picture;
  picture.Load(Photo(), kAreas);
  picture.SetPreview(kPreview);
  picture.SetAreas({});
  // SetAreas also drops the open preview: with an empty list the result is the photo exactly as
  // loaded.
  EXPECT_TRUE(SamePixels(picture.Corrected(), Photo()));
}

}  // namespace
}  // namespace editor
