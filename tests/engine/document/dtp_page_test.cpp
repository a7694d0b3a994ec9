/*
 * Checks TdtpPage from its settings to its output. Some tests cover the values a page takes from
 * its document while it is a default page, its XML form, lazy loading and the marks painted on
 * screen. Others send pages to canvases in bands, turned, or as thumbnail, preview and bitmap, and
 * compare them with a one-pass render, known pixels or band counts. PageFixture ties a page to a
 * FakePageDocument, whose defaults differ from the page's own and which counts what the page tells
 * it. The last test uses a real TdtpDocument to show that output records no edit.
 */
#include "engine/document/dtp_page.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "../document_test_support.h"
#include "../fake_page_document.h"
#include "../render_test_shapes.h"
#include "engine/document/bitmap32_page_canvas.h"
#include "engine/document/page_output.h"
#include "engine/document/printer.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/round_int.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_formats.h"
#include "engine/shapes/shape_class_registry.h"
#include "engine/storage/xml_values.h"
#include "support/temp_dir.h"

namespace enginetest {
namespace {

using engine::TdtpPage;
using platform::TBitmap32;

// The fake document's default grid colour 0x00FF00 with full alpha, as it appears in a bitmap.
constexpr platform::TColor32 kGridColor32 = 0xFF00FF00;

// A page of the document (registered as its first page).
struct PageFixture {
  PageFixture() {
    document.pages.push_back(&page);
    page.SetDocument(&document);
  }
  // Declared before the page so that it is destroyed after it, since the page is tied to it by
  // pointer.
  FakePageDocument document;
  TdtpPage page;
};

// Builds a page without a document; ownValues is raw XML put in before the fixed A4 size.
std::unique_ptr<TdtpPage> PageFromXml(const std::string& ownValues) {
  pugi::xml_document xml;
  engine::LoadXmlFromString(xml, "<shape><ClassName>TdtpPage</ClassName>" + ownValues +
                                     "<DocWidth>210</DocWidth><DocHeight>297</DocHeight></shape>");
  auto page = std::make_unique<TdtpPage>();
  page->LoadFromXml(xml.document_element());
  return page;
}

// The page painted on screen at one pixel per millimetre, with room for its right and bottom
// edges.
TBitmap32 PaintScreen(TdtpPage& page, float scale = 1) {
  TBitmap32 bitmap(static_cast<int>(212 * scale), static_cast<int>(300 * scale));
  // Pixels the page does not paint stay 0, which lets tests tell the outside of the page from its
  // white paper.
  bitmap.Clear(0);
  engine::TdtpPaintInfo info;
  info.Scale = scale;
  page.PaintTo(bitmap, {0, 0, 212, 300}, true, info);
  return bitmap;
}

int CountInRow(const TBitmap32& bitmap, int y, platform::TColor32 color) {
  int count = 0;
  for (int x = 0; x < bitmap.Width(); ++x) count += bitmap.Pixel(x, y) == color;
  return count;
}

std::string SavedXml(TdtpPage& page) {
  pugi::xml_document xml;
  page.SaveToXml(xml.append_child("shape"));
  return engine::SaveXmlToString(xml);
}

TEST(DtpPage, NewPageHasItsDefaults) {
  TdtpPage page;
  EXPECT_EQ(page.DocWidth(), 210);
  EXPECT_EQ(page.DocHeight(), 297);
  EXPECT_EQ(page.GetMarginLeft(), 10);
  EXPECT_EQ(page.GetMarginBottom(), 10);
  EXPECT_EQ(page.GetGridSize(), 5);
  EXPECT_EQ(page.GetPageColor(), 0xFFFFFFu);
  EXPECT_EQ(page.GetGridColor(), 0xFFFFC0u);
  EXPECT_TRUE(page.GetIsDefaultPage());
  EXPECT_FALSE(page.ThumbnailStale());
  EXPECT_EQ(page.CurbRight(), 1);
  EXPECT_EQ(page.CurbBottom(), 1);
  // Without a document there is no thumbnail.
  EXPECT_EQ(page.GetThumbnail(), nullptr);
  EXPECT_EQ(engine::kPaperSizes[4].Height, 431.7f);

  PageFixture f;
  // With a document attached, a default page answers with the document's margins and grid colour
  // instead of its built-in ones.
  EXPECT_EQ(f.page.GetMarginLeft(), 12);
  EXPECT_EQ(f.page.GetMarginBottom(), 15);
  EXPECT_EQ(f.page.GetGridColor(), 0x00FF00u);
}

TEST(DtpPage, SettingAMarginMakesAnOwnPageWithTheDefaults) {
  PageFixture f;
  // A default page stores neither the flag nor the margins, since both follow from the document.
  const std::string defaultXml = SavedXml(f.page);
  EXPECT_EQ(defaultXml.find("IsDefaultPage"), std::string::npos);
  EXPECT_EQ(defaultXml.find("Margin"), std::string::npos);

  // Changing one value turns the page into an own page. The other values are first copied from the
  // document, so the left margin stays 12 instead of falling back to 10 or 0.
  f.page.SetMarginTop(20);
  EXPECT_FALSE(f.page.GetIsDefaultPage());
  EXPECT_EQ(f.page.GetMarginLeft(), 12);
  EXPECT_EQ(f.page.GetMarginTop(), 20);
  EXPECT_EQ(f.page.GetMarginBottom(), 15);
  EXPECT_TRUE(f.page.ThumbnailStale());

  const std::string xml = SavedXml(f.page);
  for (const char* element : {"<IsDefaultPage>False", "<MarginLeft>12", "<MarginTop>20",
                              "<GridSize>5", "<GridColor>$0000FF00", "<PageWidth>210"})
    EXPECT_NE(xml.find(element), std::string::npos) << element;
  EXPECT_EQ(xml.find("PageColor"), std::string::npos);

  // Going back to a default page drops the own values: the width becomes the document's 297 and
  // the top margin its 13, not the 20 set above.
  f.page.SetIsDefaultPage(true);
  EXPECT_EQ(f.page.DocWidth(), 297);
  EXPECT_EQ(f.page.GetMarginTop(), 13);
}

TEST(DtpPage, PageXmlRoundTrips) {
  // CreateFromXml below needs the registered classes to turn the ClassName element into a
  // TdtpPage.
  engine::InitShapeClasses();
  auto page = PageFromXml(
      "<IsDefaultPage>False</IsDefaultPage><PageColor>$00000000</PageColor>"
      "<MarginLeft>7</MarginLeft><GridSize>2.5</GridSize>");
  // Black is the value 0 and must not be taken for a missing colour, neither when loading nor when
  // saving.
  EXPECT_EQ(page->GetPageColor(), 0u);
  EXPECT_EQ(page->GetMarginLeft(), 7);
  // A margin missing from the XML of an own page is 0, not the default of 10.
  EXPECT_EQ(page->GetMarginTop(), 0);
  EXPECT_EQ(page->DocWidth(), 210);
  const std::string xml = SavedXml(*page);
  EXPECT_NE(xml.find("<PageColor>$00000000</PageColor>"), std::string::npos);

  pugi::xml_document copy;
  engine::LoadXmlFromString(copy, xml);
  auto loaded = engine::TdtpShape::CreateFromXml(copy.document_element());
  auto* again = dynamic_cast<TdtpPage*>(loaded.get());
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetGridSize(), 2.5f);
  EXPECT_EQ(again->GetPageColor(), 0u);
  EXPECT_FALSE(again->ThumbnailStale());
}

TEST(DtpPage, SnapsToTheGridAndIsNamedByItsNumber) {
  TdtpPage page;
  platform::TFloatPoint out;
  // With a grid of 5, 12.5 is 2.5 steps and goes to 2, giving 10 rather than 15; 7.4 is 1.48 steps
  // and goes to 1, giving 5.
  page.SnapPoint({12.5f, 7.4f}, out);
  EXPECT_FLOAT_EQ(out.X, 10);
  EXPECT_FLOAT_EQ(out.Y, 5);

  // An own page whose XML has no GridSize has no grid, so the point passes through unchanged.
  auto noGrid = PageFromXml("<IsDefaultPage>False</IsDefaultPage>");
  noGrid->SnapPoint({12.5f, 7.4f}, out);
  EXPECT_FLOAT_EQ(out.X, 12.5f);

  FakePageDocument document;
  TdtpPage first, second, third;
  document.pages = {&first, &second, &third};
  third.SetDocument(&document);
  std::string name;
  // The number is the page's position in the document's list, counted from 1.
  third.GetDefaultName(name);
  EXPECT_EQ(name, "Page 3");
}

TEST(DtpPage, LoadsLazilyOnFirstUse) {
  PageFixture f;
  pugi::xml_document xml;
  engine::LoadXmlFromString(xml,
                            "<shape><IsDefaultPage>False</IsDefaultPage>"
                            "<MarginLeft>3</MarginLeft></shape>");
  f.document.loadXml = xml.document_element();
  // Marks the content as not yet read; the first getter below then loads it from the document, and
  // the second must not load it again.
  f.page.SetLoaded(false);
  EXPECT_EQ(f.page.GetMarginLeft(), 3);
  EXPECT_EQ(f.page.GetMarginTop(), 0);
  EXPECT_EQ(f.document.pageLoads, 1);
  EXPECT_TRUE(f.page.Loaded());
}

TEST(DtpPage, GridLinesStopShortOfTheEdgesDotsDoNot) {
  PageFixture f;
  f.document.helperMethod = engine::hmGrid;
  TBitmap32 grid = PaintScreen(f.page);
  // Vertical lines at 5, 10 and so on to 205 make 41, as the one at 210 would lie on the edge. Row
  // 102 is no multiple of 5, so no horizontal line runs through it.
  EXPECT_EQ(CountInRow(grid, 102, kGridColor32), 41);
  EXPECT_EQ(grid.Pixel(5, 0), platform::clWhite32);

  f.document.helperMethod = engine::hmDots;
  TBitmap32 dots = PaintScreen(f.page);
  // Dots run from 5 to 210 and include the right edge, which makes 42.
  EXPECT_EQ(CountInRow(dots, 5, kGridColor32), 42);
  EXPECT_EQ(dots.Pixel(210, 295), kGridColor32);
}

TEST(DtpPage, TinyGridDrawsNoMarks) {
  FakePageDocument document;
  auto page = PageFromXml(
      "<IsDefaultPage>False</IsDefaultPage><GridSize>0.0001</GridSize>"
      "<GridColor>$0000FF00</GridColor>");
  page->SetDocument(&document);
  // At one pixel per millimetre this spacing would mean 2.1 million columns over 210 mm, all
  // within the same pixels, so both methods have to give up drawing.
  for (engine::THelperMethod method : {engine::hmGrid, engine::hmDots}) {
    document.helperMethod = method;
    TBitmap32 bitmap = PaintScreen(*page);
    EXPECT_EQ(CountInRow(bitmap, 100, kGridColor32), 0);
  }
}

TEST(DtpPage, CheckerboardStartsWhiteAtThePageCorner) {
  PageFixture f;
  f.document.helperMethod = engine::hmPattern;
  TBitmap32 bitmap = PaintScreen(f.page);
  EXPECT_EQ(bitmap.Pixel(0, 0), platform::clWhite32);
  // The squares are 8 pixels wide: (7, 7) is the last pixel of the first white one, and both
  // neighbours at 8 are grey.
  EXPECT_EQ(bitmap.Pixel(7, 7), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(8, 0), 0xFFB0B0B0u);
  EXPECT_EQ(bitmap.Pixel(0, 8), 0xFFB0B0B0u);
  EXPECT_EQ(bitmap.Pixel(8, 8), platform::clWhite32);
}

TEST(DtpPage, MarginFrameIsStippled) {
  PageFixture f;
  f.document.showMargins = true;
  TBitmap32 bitmap = PaintScreen(f.page);
  // Margins 12, 13, 14, 15: the frame runs from (12, 13) to (196, 282).
  const auto blackIn = [&](int x0, int y0, int dx, int dy) {
    int count = 0;
    for (int i = 0; i < 20; ++i)
      count += bitmap.Pixel(x0 + i * dx, y0 + i * dy) == platform::clBlack32;
    return count;
  };
  // Some but not all of the 20 pixels are black, so the line is broken. The counts of 0 one pixel
  // further out show that the frame is not thicker on that side.
  EXPECT_GT(blackIn(20, 13, 1, 0), 0);
  EXPECT_LT(blackIn(20, 13, 1, 0), 20);
  EXPECT_EQ(blackIn(20, 12, 1, 0), 0);
  EXPECT_GT(blackIn(196, 100, 0, 1), 0);
  EXPECT_EQ(blackIn(197, 100, 0, 1), 0);
  EXPECT_GT(blackIn(100, 282, 1, 0), 0);
  EXPECT_EQ(blackIn(100, 283, 1, 0), 0);
}

TEST(DtpPage, PrintLayoutFrameAndShadow) {
  PageFixture f;
  f.document.viewStyle = engine::vsPrintLayout;
  TBitmap32 bitmap = PaintScreen(f.page, 2);
  // At this scale the page covers 420 x 594 pixels; column 421 and row 595 lie beyond it, in the
  // shadow.
  EXPECT_EQ(bitmap.Pixel(0, 100), platform::clBlack32);
  EXPECT_EQ(bitmap.Pixel(100, 100), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(421, 300), platform::clBlack32);  // right shadow, 2 px wide
  EXPECT_EQ(bitmap.Pixel(1, 595), 0u);                     // the shadow starts its width further in
  EXPECT_EQ(bitmap.Pixel(2, 595), platform::clBlack32);
}

TEST(DtpPage, TilesBelowAPixelCoverThePage) {
  engine::RegisterRasterFormats();
  TBitmap32 image(1, 1);
  image.Clear(platform::clRed32);
  auto tiled = PageFromXml(
      "<IsDefaultPage>False</IsDefaultPage><BackgroundTiled>True"
      "</BackgroundTiled>");
  tiled->Background().SetBitmap(&image);
  TBitmap32 bitmap = PaintScreen(*tiled);
  EXPECT_EQ(bitmap.Pixel(0, 0), platform::clRed32);
  // The last pixel of the page is filled as well, while column 210 just outside keeps the cleared
  // value.
  EXPECT_EQ(bitmap.Pixel(209, 296), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(210, 100), 0u);
}

// --- output ---

// Records where bands go without keeping them.
class CountingCanvas : public engine::IPageCanvas {
 public:
  // The memory limit concerns the band's own pixels, but coverage concerns the place it is
  // stretched to, so the two are measured separately.
  void StretchBand(const TBitmap32& band, const platform::TRect& dest) override {
    ++bands;
    maxPixels = std::max<int64_t>(maxPixels, static_cast<int64_t>(band.Width()) * band.Height());
    area += static_cast<int64_t>(dest.Width()) * dest.Height();
  }
  int bands = 0;
  int64_t maxPixels = 0;
  int64_t area = 0;
};

void AddMarks(TdtpPage& page) {
  page.AddShape(MakeFill(10, 10, 40, 20, platform::clRed32));
  page.AddShape(MakeFill(60, 5, 10, 80, platform::clBlue32));
}

TEST(DtpPageOutput, A4At600DpiGoesOutInBands) {
  PageFixture f;
  // Makes this the second page of two, so its bands account for the second half of the progress.
  f.document.progressTotal = 2;
  f.document.progressPosition = 2;
  CountingCanvas canvas;
  // A4 at 600 / 25.4 = 23.622 pixels per millimetre is 4961 x 7016 pixels.
  f.page.PaintToCanvas(canvas, {0, 0, 4961, 7016}, 23.622047f, 0, false, false, false);
  EXPECT_EQ(canvas.bands, 32);
  EXPECT_LE(canvas.maxPixels, engine::TPageOutput::kMaxBandPixels);
  // The band areas add up to the whole target, so a gap or an overlap alone would change the sum.
  EXPECT_EQ(canvas.area, int64_t{4961} * 7016);
  ASSERT_EQ(f.document.progress.size(), 32u);
  // After the first of 32 bands (1 / 32 + 1) / 2 is about 0.516; after the last it is 1.
  EXPECT_DOUBLE_EQ(f.document.progress.front(), (1.0 / 32 + 1) / 2);
  EXPECT_DOUBLE_EQ(f.document.progress.back(), 1.0);
  EXPECT_EQ(f.document.printing, 0);
}

TEST(DtpPageOutput, BandsEqualTheOnePassRender) {
  // Equal bands, and bands a pixel apart that take over each other's memory.
  const std::pair<float, float> sizes[] = {{100, 100}, {100.05f, 99.95f}};
  for (const auto& [width, height] : sizes) {
    PageFixture f;
    f.page.SetDocSize(width, height);
    AddMarks(f.page);
    // 2000 x 2000 pixels for the first size, 2001 x 1999 for the second.
    const int w = engine::RoundInt(20 * width), h = engine::RoundInt(20 * height);
    TBitmap32 banded(w, h);
    engine::TBitmap32PageCanvas canvas(banded);
    f.page.PaintToCanvas(canvas, banded.BoundsRect(), 20, 0, false, false, false);

    TBitmap32 single(w, h);
    engine::TdtpPaintInfo info;
    info.Mode = engine::dtPrinter;
    info.Scale = 20;
    f.page.PaintTo(single, {0, 0, width, height}, true, info);
    // (20, 15) mm lies in the red mark, which rules out that two blank images are compared.
    EXPECT_EQ(banded.Pixel(400, 300), platform::clRed32);
    EXPECT_TRUE(std::equal(single.Bits(), single.Bits() + int64_t{w} * h, banded.Bits()))
        << w << "x" << h;
  }
}

TBitmap32 Output(TdtpPage& page, int orientation, bool mirror, bool flip) {
  // Orientations 1 and 3 are quarter turns, so the 120 x 80 pixels of the 30 x 20 mm page become
  // 80 x 120.
  const bool across = orientation == 1 || orientation == 3;
  TBitmap32 bitmap(across ? 80 : 120, across ? 120 : 80);
  bitmap.Clear(0);
  engine::TBitmap32PageCanvas canvas(bitmap);
  page.PaintToCanvas(canvas, bitmap.BoundsRect(), 4, orientation, mirror, flip, false);
  return bitmap;
}

class DtpPageOrientation : public testing::TestWithParam<std::tuple<int, bool, bool>> {};

TEST_P(DtpPageOrientation, EqualsTheTurnedUprightOutput) {
  const auto [orientation, mirror, flip] = GetParam();
  PageFixture f;
  f.page.SetDocSize(30, 20);
  f.page.AddShape(MakeFill(2, 3, 10, 5, platform::clRed32));
  f.page.AddShape(MakeFill(20, 12, 6, 7, platform::clBlue32));
  // The upright output is turned first and mirrored or flipped afterwards. The order matters:
  // after a quarter turn, mirroring left to right is not the same as mirroring before it.
  TBitmap32 expected = Output(f.page, 0, false, false);
  if (orientation == 1) engine::RotateBitmap32Left(expected);
  if (orientation == 2) engine::RotateBitmap32By180(expected);
  if (orientation == 3) engine::RotateBitmap32Right(expected);
  if (mirror) engine::FlipBitmap32Horizontal(expected);
  if (flip) engine::FlipBitmap32Vertical(expected);
  const TBitmap32 actual = Output(f.page, orientation, mirror, flip);
  // Checked before the pixels, because both shapes of bitmap hold 9600 pixels and the comparison
  // below would not notice swapped sides.
  ASSERT_EQ(actual.Width(), expected.Width());
  EXPECT_TRUE(std::equal(expected.Bits(), expected.Bits() + 120 * 80, actual.Bits()));
}

// Four orientations, each with and without mirror and flip, make 16 cases.
INSTANTIATE_TEST_SUITE_P(All, DtpPageOrientation,
                         testing::Combine(testing::Values(0, 1, 2, 3), testing::Bool(),
                                          testing::Bool()));

TEST(DtpPageOutput, ThumbnailPlacesOutlineAndPaper) {
  PageFixture f;
  TBitmap32* thumbnail = f.page.GetThumbnail();
  ASSERT_NE(thumbnail, nullptr);
  ASSERT_EQ(thumbnail->Width(), 80);
  // Outline 42 x 60 centred: x 19 to 60.
  EXPECT_EQ(thumbnail->Pixel(19, 30), platform::clBlack32);
  EXPECT_EQ(thumbnail->Pixel(60, 30), platform::clBlack32);
  EXPECT_EQ(thumbnail->Pixel(40, 0), platform::clBlack32);
  EXPECT_EQ(thumbnail->Pixel(40, 59), platform::clBlack32);
  EXPECT_EQ(thumbnail->Pixel(40, 30), platform::clWhite32);
  EXPECT_EQ(thumbnail->Pixel(10, 30), 0xFF808080u);
  EXPECT_EQ(thumbnail->Pixel(61, 30), 0xFF808080u);
  // Rendering the thumbnail must leave the document on the screen device with no printing open.
  EXPECT_EQ(f.document.device, engine::dtScreen);
  EXPECT_EQ(f.document.printing, 0);

  EXPECT_FALSE(f.page.ThumbnailStale());
  f.page.AddShape(MakeFill(0, 0, 210, 297, platform::clRed32));
  // The change marks the thumbnail stale; it is redrawn, now red, when next asked for, and that
  // clears the mark.
  f.page.GetShapes(0)->Changed();
  EXPECT_TRUE(f.page.ThumbnailStale());
  EXPECT_EQ(f.page.GetThumbnail()->Pixel(40, 30), platform::clRed32);
  EXPECT_FALSE(f.page.ThumbnailStale());
}

TEST(DtpPage, TellsTheDocumentOfChanges) {
  engine::RegisterRasterFormats();
  PageFixture f;
  f.document.current = &f.page;
  // Width and height both change, yet the document hears of it once.
  f.page.SetDocBounds(0, 0, 200, 100);
  EXPECT_EQ(f.document.extentUpdates, 1);
  f.page.UpdateThumbnail();
  EXPECT_EQ(f.document.pageChanges, 1);
}

TEST(DtpPage, ANewBackgroundMakesAnOwnPageThatKeepsIt) {
  engine::RegisterRasterFormats();
  PageFixture f;
  TBitmap32 blue(2, 2), red(2, 2);
  blue.Clear(platform::clBlue32);
  red.Clear(platform::clRed32);
  engine::TdtpBitmapResource defaultBackground;
  // The document's default is blue and the loaded file red, so the two cannot be confused.
  defaultBackground.SetBitmap(&blue);
  f.document.defaultBackground = &defaultBackground;
  testsupport::TempDir dir;
  engine::SaveBitmap32ToPngFile(red, dir / "red.png", false, 6);

  // Loading makes the page an own one and copies the document's defaults, such as the margin of
  // 12. That copy must not replace the red background with the blue default.
  f.page.Background().LoadFromFile(dir / "red.png");
  EXPECT_FALSE(f.page.GetIsDefaultPage());
  EXPECT_EQ(f.page.GetMarginLeft(), 12);
  ASSERT_NE(f.page.GetBackgroundResource()->GetBitmap(), nullptr);
  EXPECT_EQ(f.page.GetBackgroundResource()->GetBitmap()->Pixel(0, 0), platform::clRed32);
}

TEST(DtpPageOutput, OptimizedPrintingSkipsPlainBands) {
  PageFixture f;
  f.document.optimizedPrinting = true;
  f.page.SetDocSize(100, 100);
  CountingCanvas plain;
  f.page.PaintToCanvas(plain, {0, 0, 2000, 2000}, 20, 0, false, false, false);
  // A blank page sends nothing at all, as bare paper needs no ink.
  EXPECT_EQ(plain.bands, 0);
  f.page.AddShape(MakeFill(10, 10, 20, 20));
  CountingCanvas marked;
  f.page.PaintToCanvas(marked, {0, 0, 2000, 2000}, 20, 0, false, false, false);
  // Only the part with the fill goes out.
  EXPECT_EQ(marked.bands, 1);
}

TEST(DtpPageOutput, PreviewIsCappedByTheRenderResolution) {
  PageFixture f;
  // At half a pixel per millimetre the page is 105 wide and 148.5, taken as 148, high. From the
  // corner (10, 10) it therefore ends at column 114 and row 157.
  f.document.renderDpm = 0.5f;
  TBitmap32 bitmap(200, 200);
  bitmap.Clear(platform::clBlack32);
  engine::TBitmap32PageCanvas canvas(bitmap);
  f.page.PaintPreview(canvas, {10, 10, 200, 200}, 1, false);
  EXPECT_EQ(bitmap.Pixel(10, 10), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(114, 157), platform::clWhite32);  // 105 x 148 pixels
  EXPECT_EQ(bitmap.Pixel(115, 100), platform::clBlack32);
  EXPECT_EQ(bitmap.Pixel(50, 158), platform::clBlack32);
  EXPECT_EQ(f.document.device, engine::dtScreen);
}

TEST(DtpPageOutput, ShapeBitmapHasThePageProportions) {
  PageFixture f;
  AddMarks(f.page);
  // The bitmap shows the page upright whatever its angle, and the angle is still 30 afterwards.
  f.page.SetDocAngle(30);
  auto bitmap = engine::CreateShapeBitmap(f.page, 105, false);
  ASSERT_NE(bitmap, nullptr);
  // 105 pixels for 210 mm is half a pixel per millimetre, so the height is again 148 and pixel
  // (10, 8) shows (20, 16) mm, inside the red mark.
  EXPECT_EQ(bitmap->Height(), 148);
  EXPECT_EQ(bitmap->Pixel(10, 8), platform::clRed32);
  EXPECT_EQ(f.page.DocAngle(), 30);
  EXPECT_EQ(engine::CreateShapeBitmap(f.page, 0, false), nullptr);
}

TEST(DtpPageOutput, PrintingEndsWhenRenderingFails) {
  PageFixture f;
  // A side of 1e6 mm at 1e5 pixels per millimetre is 1e11 pixels, too many for a bitmap, so the
  // output raises.
  f.page.SetDocSize(1e6f, 1e6f);
  CountingCanvas canvas;
  EXPECT_ANY_THROW(f.page.PaintToCanvas(canvas, {0, 0, 100, 100}, 1e5f, 0, false, false, false));
  // The printing state has to be closed on the way out of the exception too, or the document would
  // go on as if it were printing.
  EXPECT_EQ(f.document.printing, 0);
  // The page is square, so this asks for 2^40 pixels; here the failure comes back as null and not
  // as an exception.
  EXPECT_EQ(engine::CreateShapeBitmap(f.page, 1 << 20, false), nullptr);
}

// Sheets of 200 x 280 pixels in a bitmap.
class BitmapPrinter : public engine::IPrinter {
 public:
  void BeginDoc(const std::string&) override { sheet.SetSize(200, 280); }
  void NewPage() override {}
  void EndDoc() override {}
  void Abort() override {}
  platform::TPoint PhysicalSize() const override { return {200, 280}; }
  platform::TPoint PhysicalOffset() const override { return {0, 0}; }
  int Resolution() const override { return 25; }
  engine::IPageCanvas& Canvas() override { return canvas; }

  // Must come before the canvas, whose initialiser takes a reference to it.
  TBitmap32 sheet;
  engine::TBitmap32PageCanvas canvas{sheet};
};

TEST(DtpPageOutput, OutputOfADocumentPageIsNoEdit) {
  // A turned page is the harder case: output that straightens it meanwhile has to put the angle
  // back without an undo command, a modified mark or a notification.
  for (const float angle : {0.0f, 30.0f}) {
    DocumentFixture f;
    engine::TdtpDocument& d = f.document;
    f.AddShape(10, 10, 40, 20);
    TdtpPage& page = *d.GetCurrentPage();
    page.SetDocAngle(angle);
    // Adding the shape and turning the page are edits themselves, so their traces are cleared
    // before counting.
    d.ClearUndo();
    d.SetModified(false);
    int changes = 0;
    d.OnShapeChanged = [&](engine::TdtpDocument*, engine::TdtpShape*) { ++changes; };
    BitmapPrinter printer;
    d.SetPrinter(&printer);
    TBitmap32 target(100, 140);
    engine::TBitmap32PageCanvas canvas(target);
    const std::vector<std::pair<const char*, std::function<void()>>> outputs = {
        {"PaintToCanvas",
         [&] {
           page.PaintToCanvas(canvas, {0, 0, 100, 140}, 0, 0, false, false, false);
         }},
        {"PrintToCanvas",
         [&] {
           page.PrintToCanvas(canvas, {0, 0, 100, 140}, 1, true, false);
         }},
        {"PaintPreview",
         [&] {
           page.PaintPreview(canvas, {0, 0, 100, 140}, 1, true);
         }},
        {"GetThumbnail", [&] { page.GetThumbnail(); }},
        {"CreateShapeBitmap", [&] { engine::CreateShapeBitmap(page, 50, true); }},
        {"Print", [&] { d.Print({0}); }},
    };
    // All outputs run on the same document without a reset, so an edit made by one also shows up
    // under the names after it.
    for (const auto& [name, output] : outputs) {
      output();
      EXPECT_EQ(d.GetUndoCount(), 0) << name << " at " << angle;
      EXPECT_FALSE(d.Modified()) << name << " at " << angle;
      EXPECT_EQ(changes, 0) << name << " at " << angle;
      EXPECT_EQ(page.DocAngle(), angle) << name;
    }
    // The printer is destroyed before the document at the end of each round, so the document must
    // let go of it first.
    d.SetPrinter(nullptr);
  }
}

}  // namespace
}  // namespace enginetest
