/*
 * Checks what thumbnails show by reading pixels and sizes back. Some tests call the decoder
 * directly and look at its picture, whose longer side is 200; others assign a file to a viewer and
 * paint it, which decodes the file if needed and composes a cell of 110 x 80. The badge and delete
 * icon are loaded once and shared by the whole suite, and their sizes enter the expected
 * positions. The drag object is a viewer that adds selection, a use badge and presses.
 */
#include "sources/thumbs/thumbnail_viewer.h"

#include <gtest/gtest.h>

#include "../../engine/emf_builder.h"
#include "engine/raster/png_helpers.h"
#include "sources/sources_test_support.h"
#include "sources/thumbs/drag_object1.h"
#include "sources/thumbs/thumbnail_box.h"
#include "sources/thumbs/thumbnail_decoder.h"
#include "sources/thumbs/thumbnail_overlays.h"
#include "support/temp_dir.h"

namespace sources {
namespace {

using testsupport::TempDir;

class ThumbnailViewerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // 20 x 12 badge and 14 x 16 delete icon stand in for the installation's pictures.
    TempDir dir;
    WritePicture(dir / "select_led.png", 20, 12, 0xFF00FF00);
    WritePicture(dir / "trash.png", 14, 16, 0xFFFF0000);
    // The folder goes out of scope when this function returns, while the tests go on using the
    // overlays, so they are loaded here once for all of them.
    TThumbnailOverlays::Load(dir.path());
  }
  TempDir dir_;
};

TEST_F(ThumbnailViewerTest, DecodesToALongerSideOf200) {
  struct Case {
    const char* name;
    int width, height, decodedWidth, decodedHeight;
  } cases[] = {
      {"landscape.jpg", 4000, 3000, 200, 150},
      {"portrait.jpg", 3000, 4000, 150, 200},
      {"square.jpg", 640, 640, 200, 200},
      {"small.png", 50, 20, 200, 80},  // enlarged
  };
  // The scale is 200 over the longer side: 4000 x 3000 times 0.05 gives 200 x 150, and 50 x 20
  // times 4 gives 200 x 80. The source size stays that of the file.
  for (const Case& c : cases) {
    WritePicture(dir_ / c.name, c.width, c.height);
    const TThumbnailDecode decode = TThumbnailDecoder::Decode(dir_ / c.name, false, 0);
    ASSERT_TRUE(decode.Picture) << c.name;
    EXPECT_FALSE(decode.Unreadable) << c.name;
    EXPECT_EQ(decode.SourceWidth, c.width) << c.name;
    EXPECT_EQ(decode.SourceHeight, c.height) << c.name;
    EXPECT_EQ(decode.Picture->Width(), c.decodedWidth) << c.name;
    EXPECT_EQ(decode.Picture->Height(), c.decodedHeight) << c.name;
  }
}

// Vector shapes are drawn by the metafile player: an enhanced metafile signed as the
// installation's are shows its picture in an enabled viewer; a file that is none is unreadable.
TEST_F(ThumbnailViewerTest, AMetafileIsDrawnAtTheThumbnailsSize) {
  enginetest::TEmfBuilder emf(120, 60);
  // Metafile colours keep red in the low byte, so 0x0000FF is the red that the bitmap reads back
  // as 0xFFFF0000.
  emf.Brush(1, 0x0000FF).Select(1).Add(42, {0, 0, 119, 59});  // a red rectangle
  // Bytes after the metafile's own end must not make it unreadable.
  testsupport::WriteFileBytes(dir_ / "forma.emf", emf.Bytes() + "signature");
  TThumbnailViewer viewer({});
  viewer.AssignFile((dir_ / "forma.emf").string());
  viewer.Paint();
  EXPECT_TRUE(viewer.Enabled());
  EXPECT_EQ(viewer.SourceWidth(), 120);
  EXPECT_EQ(viewer.SourceHeight(), 60);
  const TThumbnailDecode decode = TThumbnailDecoder::Decode(dir_ / "forma.emf", false, 0);
  ASSERT_FALSE(decode.Unreadable);
  // 120 x 60 grows to 200 x 100, which puts the pixel read below, (100, 50), at the centre of the
  // shape.
  EXPECT_EQ(decode.Picture->Width(), 200);
  EXPECT_EQ(decode.Picture->Height(), 100);
  EXPECT_EQ(decode.Picture->Pixel(100, 50), 0xFFFF0000u);

  testsupport::WriteFileBytes(dir_ / "rota.wmf", "not a metafile");
  EXPECT_TRUE(TThumbnailDecoder::Decode(dir_ / "rota.wmf", false, 0).Unreadable);
}

// Frames and masks turn to their landscape cells: a portrait picture shows a quarter turn
// round, a landscape one as it is; without the option nothing turns.
TEST_F(ThumbnailViewerTest, APortraitPictureTurnsToItsCellWhenAsked) {
  WritePicture(dir_ / "alto.png", 30, 60);
  WritePicture(dir_ / "ancho.png", 60, 30);
  const struct {
    const char* Name;
    bool Turn;
    int Width, Height;
  } cases[] = {
      {"alto.png", true, 60, 30}, {"ancho.png", true, 60, 30}, {"alto.png", false, 30, 60}};
  for (const auto& c : cases) {
    TViewerOptions options;
    options.TurnToCell = c.Turn;
    TThumbnailViewer viewer(options);
    viewer.AssignFile((dir_ / c.Name).string());
    viewer.Paint();
    // The source size is given as turned: the 30 x 60 file reports 60 x 30 with the option and 30
    // x 60 without it.
    EXPECT_EQ(viewer.SourceWidth(), c.Width) << c.Name << c.Turn;
    EXPECT_EQ(viewer.SourceHeight(), c.Height) << c.Name << c.Turn;
    const platform::TBitmap32& decoded = *viewer.GetDecodedImage();
    EXPECT_EQ(decoded.Width() > decoded.Height(), c.Width > c.Height) << c.Name << c.Turn;
  }
}

TEST_F(ThumbnailViewerTest, TransparencyShowsWhiteAndTheTintShowsASilhouette) {
  platform::TBitmap32 mask(40, 40);
  mask.Clear(0x00000000);
  // The 40 x 40 mask is enlarged five times, so this square covers 50 to 150 of the thumbnail:
  // (100, 100) falls inside it and (5, 5) in the transparent border.
  mask.FillRectS({10, 10, 30, 30}, 0xFF20C020);
  engine::SaveBitmap32ToPngFile(mask, dir_ / "mask.png", true, 6);
  const TThumbnailDecode plain = TThumbnailDecoder::Decode(dir_ / "mask.png", false, 0);
  EXPECT_EQ(plain.Picture->Pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(plain.Picture->Pixel(100, 100), 0xFF20C020u);
  // The tint replaces the colour of opaque pixels and leaves transparent ones white, which is how
  // a green mask becomes a black silhouette.
  const TThumbnailDecode tinted = TThumbnailDecoder::Decode(dir_ / "mask.png", true, 0xFF000000);
  EXPECT_EQ(tinted.Picture->Pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(tinted.Picture->Pixel(100, 100), 0xFF000000u);
}

TEST_F(ThumbnailViewerTest, AnUnreadableFileGivesADisabledViewerWithAnEmptyCell) {
  testsupport::WriteFileBytes(dir_ / "empty.jpg", "");
  testsupport::WriteFileBytes(dir_ / "corrupt.png", "not a png at all");
  for (const char* name : {"empty.jpg", "corrupt.png", "missing.jpg"}) {
    TThumbnailViewer viewer({});
    viewer.AssignFile((dir_ / name).string());
    // Painting is what decodes the file here, so the viewer's state is read after it. An
    // unreadable file must still give a complete cell, not an exception.
    const platform::TBitmap32& cell = viewer.Paint();
    EXPECT_FALSE(viewer.Enabled()) << name;
    EXPECT_EQ(viewer.SourceWidth(), 0) << name;
    EXPECT_EQ(cell.Pixel(55, 40), 0xFFFFFFFFu) << name;  // the picture area stays white
    EXPECT_EQ(cell.Pixel(1, 1), 0xFF000000u) << name;    // the frame
  }
}

// The rows of the cell's column 55 that show the picture's colour.
std::pair<int, int> PictureRows(const platform::TBitmap32& cell) {
  // Both stay at -1 when no row matches.
  int first = -1;
  int last = -1;
  for (int y = 0; y < cell.Height(); ++y) {
    const platform::TColor32 c = cell.Pixel(55, y);
    // Blue above and red below 0x80 picks out WritePicture's default colour, 0xFF3060C0. White
    // fails on its red and black on its blue, so neither the background nor the frame counts.
    if ((c & 0xFF) > 0x80 && ((c >> 16) & 0xFF) < 0x80) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

TEST_F(ThumbnailViewerTest, HiddenCaptionsGiveThePictureSixteenMoreRows) {
  WritePicture(dir_ / "tall.png", 100, 400);  // fits by height
  TViewerOptions options;
  TThumbnailViewer shown(options);
  shown.AssignFile((dir_ / "tall.png").string());
  options.ShowCaption = false;
  TThumbnailViewer hidden(options);
  hidden.AssignFile((dir_ / "tall.png").string());
  const auto [shownTop, shownBottom] = PictureRows(shown.Paint());
  const auto [hiddenTop, hiddenBottom] = PictureRows(hidden.Paint());
  EXPECT_EQ(shownTop, 2);
  EXPECT_EQ(hiddenTop, 2);
  // Both pictures start at row 2, so the sixteen rows are gained at the bottom, where the caption
  // would be.
  EXPECT_EQ((hiddenBottom - hiddenTop) - (shownBottom - shownTop), 16);
  EXPECT_EQ(shown.CaptionRect().Top, 80 - 15);
  EXPECT_TRUE(hidden.CaptionRect().IsEmpty());
}

TEST_F(ThumbnailViewerTest, OnlyAUsedDragObjectShowsTheBadge) {
  WritePicture(dir_ / "p.jpg", 64, 48);
  TThumbnailViewer plain({});
  TDragObject1 drag({});
  // The cast gives both elements one pointer type, without which the list's type could not be
  // deduced.
  for (TThumbnailViewer* viewer : {&plain, static_cast<TThumbnailViewer*>(&drag)}) {
    viewer->AssignFile((dir_ / "p.jpg").string());
    viewer->SetUsed(true);
    viewer->SetUseCount(3);
  }
  EXPECT_FALSE(plain.ShowsBadge());
  EXPECT_TRUE(drag.ShowsBadge());
  // The badge sits at (w - bw - 5, h - bh - 4); the count is written from (w - bw + 1, h - bh).
  EXPECT_EQ(drag.Paint().Pixel(110 - 20 - 5 + 3, 80 - 12 - 4 + 3), 0xFF00FF00u);
  // The pixel lies three in from the badge's corner: 110 - 20 - 5 = 85 and 80 - 12 - 4 = 64, so
  // (88, 67) is read.
  EXPECT_NE(plain.Paint().Pixel(110 - 20 - 5 + 3, 80 - 12 - 4 + 3), 0xFF00FF00u);
  EXPECT_EQ(drag.UseCountOrigin(), (platform::TPoint{110 - 20 + 1, 80 - 12}));
  // The caption ends where the badge begins, at 85; without a badge it runs on to 105.
  EXPECT_EQ(drag.CaptionRect().Right, 110 - 20 - 5);
  EXPECT_EQ(plain.CaptionRect().Right, 110 - 5);
}

TEST_F(ThumbnailViewerTest, AUseCountChangedOutOfViewShowsWhenScrolledIn) {
  WritePicture(dir_ / "p.jpg", 64, 48);
  TThumbnailBox box;
  int repaints = 0;
  box.OnInvalidate = [&](const platform::TRect&) { ++repaints; };
  TDragObject1 drag({});
  drag.SetScrollBox(&box);
  drag.AssignFile((dir_ / "p.jpg").string());
  drag.SetVisible(true);
  drag.SetPosition(1, 1000);  // below the box's 184 rows
  drag.SetUsed(true);
  // Composes the image once, so that the change of count below has something to discard.
  drag.Paint();
  ASSERT_NE(drag.ComposedImage(), nullptr);
  // Out of view, a new count discards the composed image but asks for no repaint, as there is
  // nothing to redraw on the screen.
  drag.SetUseCount(7);
  EXPECT_EQ(repaints, 0);
  EXPECT_EQ(drag.ComposedImage(), nullptr);  // composed again on the next paint
  // The cell's top comes to 1000 - 950 = 50, inside the 184 rows.
  box.SetScrollY(950);
  EXPECT_TRUE(drag.OnScreen());
  drag.Paint();
  EXPECT_NE(drag.ComposedImage(), nullptr) << "composed again";
  // In view, the same change asks for a repaint at once. The total of 1 also shows that scrolling
  // did not report one through this callback.
  drag.SetUseCount(8);
  EXPECT_EQ(repaints, 1);
}

TEST_F(ThumbnailViewerTest, APressInTheDeleteIconDeletesAndStartsNoDrag) {
  TViewerOptions options;
  options.Deletable = true;
  int deleted = 0;
  options.OnDelete = [&](TThumbnailViewer&) { ++deleted; };
  TDragObject1 drag(options);
  drag.SetSelectable(true);
  const platform::TPoint corner = drag.DeleteCorner();
  EXPECT_EQ(corner, (platform::TPoint{110 - 14 - 5, 80 - 16 - 4}));
  // The corner is (91, 60). A press at (92, 61) is in the icon, but one at x = 91 is not: the left
  // edge itself does not count.
  EXPECT_EQ(drag.MouseDown(corner.X + 1, corner.Y + 1), TDragObject1::TPress::prDelete);
  EXPECT_EQ(drag.MouseDown(corner.X, corner.Y + 1), TDragObject1::TPress::prDrag);
  EXPECT_EQ(deleted, 1);
  // Letting go after a press that never moved is a click, which selects the object.
  drag.MouseUp();
  EXPECT_TRUE(drag.Selected());
  drag.DoDrop();
  EXPECT_TRUE(drag.Used());
}

TEST_F(ThumbnailViewerTest, OnlyDragObjectsBecomeSelectable) {
  TThumbnailViewer plain({});
  EXPECT_THROW(plain.SetSelectable(true), std::logic_error);
  // Turning selection off asks nothing of a plain viewer, so it must not throw.
  plain.SetSelectable(false);
}

TEST_F(ThumbnailViewerTest, TheCaptionStartsAsTheFileNameAndAssignToCopiesTheFile) {
  WritePicture(dir_ / "p.jpg", 64, 48);
  TThumbnailViewer a({});
  a.AssignFile((dir_ / "p.jpg").string());
  EXPECT_EQ(a.Caption(), "p.jpg");
  // Painting first makes the source size known, so that there is one to copy.
  a.Paint();
  a.SetSelected(true);
  TThumbnailViewer b({});
  a.AssignTo(b);
  EXPECT_EQ(b.FileName(), a.FileName());
  EXPECT_EQ(b.SourceWidth(), 64);
  EXPECT_TRUE(b.Selected());
  // The name, source size and selection are copied but not the picture, so b has to decode the
  // file itself.
  EXPECT_EQ(b.GetDecodedImage(), nullptr);
}

}  // namespace
}  // namespace sources
