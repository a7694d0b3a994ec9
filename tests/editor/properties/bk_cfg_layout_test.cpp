// The background dialog's geometry: one column of zone buttons on a panel the dialog grows to.
#include "editor/properties/bk_cfg_layout.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "album/album_test_support.h"

namespace editor {
namespace {

// What one button should look like. There is no left edge here because every button is expected to
// start at 0.
struct ButtonSpec {
  int zone;
  const char* caption;
  int top, width, height;
};

class BkCfgLayoutTest : public albumtest::AlbumTest {
 protected:
  // The page as the first of an album of pages of that size, with its previews built.
  album::TPage& Page(const std::string& kind, float width, float height) {
    // Each call starts a new document, so a test that loops over sizes gets a fresh album of one
    // page per case. The default sizes are set before the page is added, so that the page is made
    // with them.
    NewDocument();
    Document().SetDefaultPageWidth(width);
    Document().SetDefaultPageHeight(height);
    albumtest::AddPages(Document(), {kind});
    album::TPage& page = *Document().GetPage(0);
    platform::TBitmap32 fill(200, 200);
    fill.Clear(0xFF3366CC);
    page.BuildBackgroundPreviews("", &fill, 0);
    return page;
  }
};

// The buttons are stacked without gaps, each top being the sum of the heights above it. In the
// landscape spread the tops are 0, 89 and 178, the column ends at 267 and the panel is 5 higher,
// 272. With the shape button of 98 the column ends at 365 and the panel is 370. The panel is one
// wider than its buttons in each case: 165 for 164, 159 for 158.
TEST_F(BkCfgLayoutTest, ZoneButtonsFormAColumnThatThePanelHolds) {
  struct Case {
    const char* name;
    const char* kind;
    float width, height;
    bool shape;
    int panelWidth, panelHeight;
    std::vector<ButtonSpec> buttons;
  };
  // Landscape previews are 150 x 75 (spread) or 150 x 100; upright ones 75 x 150.
  const Case cases[] = {
      {"a single page: one button without a caption",
       "P",
       300,
       200,
       false,
       165,
       116,
       {{0, "", 0, 164, 111}}},
      {"a landscape spread: both halves and the whole",
       "EE",
       600,
       300,
       false,
       165,
       272,
       {{0, "Aplicar en la página Izquierda", 0, 164, 89},
        {1, "Aplicar en la página Derecha", 89, 164, 89},
        {2, "Aplicar a toda la página", 178, 164, 89}}},
      {"a landscape spread with the shape button",
       "EE",
       600,
       300,
       true,
       165,
       370,
       {{0, "Aplicar en la página Izquierda", 0, 164, 89},
        {1, "Aplicar en la página Derecha", 89, 164, 89},
        {2, "Aplicar a toda la página", 178, 164, 89},
        {TBkCfgLayout::kShapeZone, TBkCfgLayout::kShapeCaption, 267, 164, 98}}},
      {"an upright spread keeps the designed width and shows every button",
       "EE",
       300,
       600,
       true,
       159,
       379,
       {{0, "Aplicar en la página Superior", 0, 158, 91},
        {1, "Aplicar en la página Inferior", 91, 158, 91},
        {2, "Aplicar a toda la página", 182, 158, 91},
        {TBkCfgLayout::kShapeZone, TBkCfgLayout::kShapeCaption, 273, 158, 101}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    album::TPage& page = Page(c.kind, c.width, c.height);
    // The previews are handed over apart from the page, which lets another test pass an empty list
    // for a page that has some.
    const TBkCfgLayout layout = TBkCfgLayout::ForPage(page, page.Previews(), c.shape);
    EXPECT_EQ(layout.PanelWidth(), c.panelWidth);
    EXPECT_EQ(layout.PanelHeight(), c.panelHeight);
    // The tab is a fixed 107 higher than the panel, so a panel of 272 gives a tab of 379, and the
    // client area follows the tab.
    EXPECT_EQ(layout.TabHeight(), c.panelHeight + 107);
    EXPECT_EQ(layout.ClientHeight(), layout.TabHeight());
    // Stops the case when the counts differ, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(layout.Buttons().size(), c.buttons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
      const TBkCfgButton& button = layout.Buttons()[i];
      const ButtonSpec& spec = c.buttons[i];
      EXPECT_EQ(button.Zone, spec.zone) << i;
      EXPECT_EQ(button.Caption, spec.caption) << i;
      EXPECT_EQ(button.Bounds.Left, 0) << i;
      EXPECT_EQ(button.Bounds.Top, spec.top) << i;
      EXPECT_EQ(button.Bounds.Width(), spec.width) << i;
      EXPECT_EQ(button.Bounds.Height(), spec.height) << i;
      EXPECT_LE(button.Bounds.Right, layout.PanelWidth()) << i << " lies inside the panel";
      EXPECT_LE(button.Bounds.Bottom, layout.PanelHeight()) << i << " lies inside the panel";
    }
  }
}

// The page itself has previews, but the layout goes by the list it is given. With an empty list
// even the requested shape button is left out, and the panel falls back to its designed width.
TEST_F(BkCfgLayoutTest, APageWithoutPreviewsHasNoButton) {
  const std::vector<std::unique_ptr<platform::TBitmap32>> none;
  album::TPage& page = Page("P", 300, 200);
  const TBkCfgLayout layout = TBkCfgLayout::ForPage(page, none, true);
  EXPECT_TRUE(layout.Buttons().empty());
  EXPECT_EQ(layout.PanelWidth(), TBkCfgLayout::kDesignedPanelWidth);
}

TEST_F(BkCfgLayoutTest, TheTileShowsThePreviewOnSilverAndTheHoverFrame) {
  platform::TBitmap32 preview(150, 75);
  preview.Clear(0xFF3366CC);
  for (bool hover : {false, true}) {
    SCOPED_TRACE(hover);
    const auto tile = TBkCfgLayout::Tile(preview, {164, 69}, hover);
    // The tile is one pixel smaller than the requested size in both directions: 164 x 69 gives 163
    // x 68. The size assertions guard the pixel reads that follow.
    ASSERT_EQ(tile->Width(), 163);
    ASSERT_EQ(tile->Height(), 68);
    EXPECT_EQ(tile->Pixel(81, 34), 0xFF3366CCu) << "the preview in the middle";
    if (hover) {
      EXPECT_EQ(tile->Pixel(0, 0), TBkCfgLayout::kHoverColor);
      // On the middle row the hover frame covers columns 0 to 9, so column 9 has its colour and
      // column 10 no longer does.
      EXPECT_EQ(tile->Pixel(9, 34), TBkCfgLayout::kHoverColor);
      EXPECT_NE(tile->Pixel(10 + 0, 34), TBkCfgLayout::kHoverColor);
    } else {
      // The top byte is the alpha. Without hover the corner pixel stays fully transparent, while
      // the silver field is already there at (2, 2).
      EXPECT_EQ(tile->Pixel(0, 0) >> 24, 0u) << "transparent outside the field";
      EXPECT_EQ(tile->Pixel(2, 2), TBkCfgLayout::kTileColor);
      EXPECT_EQ(tile->Pixel(3, 34), TBkCfgLayout::kTileColor) << "the margin left of the preview";
    }
  }
}

TEST_F(BkCfgLayoutTest, TheShapePictureIsWhiteWithTheThumbnailInItsCorner) {
  platform::TBitmap32 thumbnail(40, 20);
  thumbnail.Clear(0xFF00AA00);
  // The thumbnail of 40 x 20 keeps its proportions inside a square of 16, hence 16 x 8.
  const auto picture = TBkCfgLayout::ShapePicture({160, 80}, &thumbnail);
  ASSERT_EQ(picture->Width(), 160);
  ASSERT_EQ(picture->Height(), 80);
  // A fifth of 80 is 16: the thumbnail is 16 x 8 from (16, 8).
  EXPECT_EQ(picture->Pixel(20, 10), 0xFF00AA00u);
  // The thumbnail fills columns 16 to 31 and rows 8 to 15. These points lie just left of it, right
  // of it and below it, and the last one far away, so a shifted or oversized thumbnail would
  // colour one of them.
  EXPECT_EQ(picture->Pixel(15, 10), platform::clWhite32);
  EXPECT_EQ(picture->Pixel(33, 10), platform::clWhite32);
  EXPECT_EQ(picture->Pixel(20, 17), platform::clWhite32);
  EXPECT_EQ(picture->Pixel(100, 60), platform::clWhite32);
}

}  // namespace
}  // namespace editor
