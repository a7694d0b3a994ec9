/*
 * Checks which pixels come out when hand-built EMF records, or EMF and WMF fixtures, are played
 * onto a white bitmap. Most tests start from a 100 by 100 picture with a pen and a brush selected,
 * append records in playing order, and sample a few pixels inside and outside the expected shape.
 * Order matters, because selections, mappings, saved states and open paths act on the records
 * after them. Rendering always passes two remap colours, so black pens and cream brushes come out
 * changed in every test. Malformed input must end in EMetafileError, whether it is noticed on
 * loading or on playing.
 */
#include "engine/metafile_player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "emf_builder.h"
#include "engine/metafile_error.h"
#include "support/files.h"

namespace {

using engine::EMetafileError;
using engine::TMetafilePlayer;
using enginetest::TEmfBuilder;
using platform::TBitmap32;
using platform::TColor32;

constexpr uint32_t kBlackRef = 0x000000;
constexpr uint32_t kCreamRef = 0xDCFFFF;  // RGB(255, 255, 220)
// Red is in the lowest byte of these values, the reverse of TColor32, so 0xFF0000 is blue and the
// 0x0000FF used for pens below is red.
constexpr uint32_t kBlueRef = 0xFF0000;
constexpr TColor32 kRemapPen = platform::clRed32;
constexpr TColor32 kRemapBrush = platform::clGreen32;
// The high bit marks a stock object instead of a handle of the file. The tests use index 8, the
// pen that draws nothing, to keep outlines off the sampled edges, and index 4, the black brush.
constexpr int32_t kStock = static_cast<int32_t>(0x80000000u);

// Clears to white first, so a white sample means that nothing was drawn there.
TBitmap32 Render(const std::string& bytes, int width, int height) {
  const TMetafilePlayer player(bytes);
  TBitmap32 bitmap(width, height);
  bitmap.Clear(platform::clWhite32);
  player.Play(static_cast<float>(width), static_cast<float>(height), {kRemapPen, kRemapBrush})
      .Draw(bitmap, 0, 0);
  return bitmap;
}

// A 100 x 100 picture with pen 1 and brush 2 selected.
TEmfBuilder Picture(uint32_t penRef, uint32_t brushRef, int32_t penWidth = 6) {
  // Handle 1 is the pen and handle 2 the brush. The default width of 6 reaches 3 units to either
  // side of a line, so a sample on the line itself hits solid pen colour.
  TEmfBuilder emf(100, 100);
  emf.Pen(1, penRef, penWidth).Select(1).Brush(2, brushRef).Select(2);
  return emf;
}

TEST(MetafilePlayer, ReadsTheFrameInReferencePixels) {
  const TMetafilePlayer player(TEmfBuilder(300, 200).Bytes());
  EXPECT_EQ(player.Width(), 300);
  EXPECT_EQ(player.Height(), 200);
}

TEST(MetafilePlayer, BlackPensAndCreamBrushesTakeTheRemapColours) {
  TEmfBuilder emf = Picture(kBlackRef, kCreamRef);
  emf.Poly(3, {10, 10, 90, 10, 90, 90, 10, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), kRemapBrush);
  EXPECT_EQ(bitmap.Pixel(50, 10), kRemapPen);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clWhite32);
}

TEST(MetafilePlayer, OtherColoursStay) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef);
  emf.Poly(3, {10, 10, 90, 10, 90, 90, 10, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(50, 10), platform::clRed32);
}

TEST(MetafilePlayer, PlaysAtTheDestinationScale) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // Twice as wide but equally high, so the scale is 2 across and 1 down: the square's right edge
  // moves from 50 to 100 and its bottom stays at 50. The samples lie 5 pixels to either side of
  // those edges.
  emf.Select(kStock | 8).Poly(3, {0, 0, 50, 0, 50, 50, 0, 50});
  const TBitmap32 bitmap = Render(emf.Bytes(), 200, 100);
  EXPECT_EQ(bitmap.Pixel(95, 45), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(105, 45), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(95, 55), platform::clWhite32);
}

// The records are played before the square is drawn; an empty list checks the default mapping.
struct TMappingCase {
  const char* name;
  std::vector<std::pair<uint32_t, std::vector<int32_t>>> records;
  std::vector<int32_t> square;  // l t r b in logical units
};

class MetafileMapping : public testing::TestWithParam<TMappingCase> {};

// Every case maps its square onto the device square (20, 20) - (60, 60).
TEST_P(MetafileMapping, MapsTheSquare) {
  const TMappingCase& c = GetParam();
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // Selected before the case's records, so a save and restore among them leaves the empty pen in
  // place.
  emf.Select(kStock | 8);
  for (const auto& [type, values] : c.records) emf.Add(type, values);
  emf.Add(43, c.square);
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  // Samples lie a pixel or two off the exact edges, which leaves room for rounding while still
  // catching a wrong scale or offset.
  EXPECT_EQ(bitmap.Pixel(21, 21), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(58, 58), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(18, 40), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(62, 40), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(40, 62), platform::clWhite32);
}

const float kHalf = 0.5f, kTwo = 2.0f;
// Transform records store floats in 32-bit slots, while the builder takes integers, so the bits
// are copied unchanged; a cast would convert 0.5 to 0.
int32_t Bits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Anisotropic: (300 - 100) * 100 / 1000 = 20 and (700 - 100) / 10 = 60. Isotropic: the viewport of
// 100 by 400 has to shrink to 100 by 100, or 200 would land at 80 vertically. WorldTransform: 5 *
// 2 + 10 = 20 and 25 * 2 + 10 = 60. ModifyWorldTransform: 0.5 times 2 cancels out. RestoredState:
// the restore has to drop both the origin and the scale set after the save.
INSTANTIATE_TEST_SUITE_P(
    Records, MetafileMapping,
    testing::Values(
        TMappingCase{"Plain", {}, {20, 20, 60, 60}},
        TMappingCase{"Anisotropic",
                     {{17, {8}}, {9, {1000, 500}}, {11, {100, 50}}, {10, {100, 100}}},
                     {300, 300, 700, 700}},
        TMappingCase{"Isotropic", {{17, {7}}, {9, {1000, 1000}}, {11, {100, 400}}},
                     {200, 200, 600, 600}},
        TMappingCase{"ViewportOrigin", {{12, {10, 10}}}, {10, 10, 50, 50}},
        TMappingCase{"WorldTransform",
                     {{35, {Bits(kTwo), 0, 0, Bits(kTwo), Bits(10.0f), Bits(10.0f)}}},
                     {5, 5, 25, 25}},
        TMappingCase{"ModifyWorldTransform",
                     {{35, {Bits(kTwo), 0, 0, Bits(kTwo), 0, 0}},
                      {36, {Bits(kHalf), 0, 0, Bits(kHalf), 0, 0, 2}}},
                     {20, 20, 60, 60}},
        TMappingCase{"RestoredState",
                     {{33, {}}, {12, {50, 50}}, {35, {Bits(kTwo), 0, 0, Bits(kTwo), 0, 0}},
                      {34, {-1}}},
                     {20, 20, 60, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafilePlayer, SaveAndRestoreBringBackTheBrush) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The black brush is selected between save and restore, so blue can only come from the saved
  // state. The empty pen is selected afterwards, because the restore would undo it.
  emf.Add(33, {}).Select(kStock | 4).Add(34, {-1}).Select(kStock | 8);
  emf.Add(43, {10, 10, 90, 90});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

TEST(MetafilePlayer, StockObjectsAndDeletedObjects) {
  TEmfBuilder emf(100, 100);
  // The black stock brush stays black: the remapping of black applies to pens, not to brushes.
  emf.Select(kStock | 8).Select(kStock | 4).Add(43, {10, 10, 40, 40});
  // Handle 1 is deleted while its brush is selected, and the second rectangle is drawn only after
  // that.
  emf.Brush(1, kBlueRef).Select(1).Add(40, {1}).Add(43, {50, 50, 90, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(25, 25), platform::clBlack32);
  // The brush stays selected after its handle was deleted.
  EXPECT_EQ(bitmap.Pixel(70, 70), platform::clBlue32);
}

TEST(MetafilePlayer, FilledPathFromLinesAndBeziers) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  emf.Select(kStock | 8).Add(59, {}).Add(27, {10, 10}).Add(54, {90, 10});
  // The curve runs from (90, 10) to (50, 90) and passes (85, 65) halfway, well inside the corner.
  // The figure is closed and the path ended before the fill, which needs a finished path.
  emf.Poly(5, {90, 50, 90, 90, 50, 90}).Add(54, {10, 90}).Add(61, {}).Add(60, {}).Add(62, {0, 0, 0, 0});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(20, 20), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(20, 85), platform::clBlue32);
  // The bezier rounds the bottom-right corner off.
  EXPECT_EQ(bitmap.Pixel(88, 88), platform::clWhite32);
}

TEST(MetafilePlayer, StrokedPathAndLines) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 4);
  // Inside the path the move and the line only collect points; the last record strokes them. The
  // line after it lies outside any path and must draw at once.
  emf.Add(59, {}).Add(27, {10, 50}).Add(54, {90, 50}).Add(60, {}).Add(64, {0, 0, 0, 0});
  emf.Add(27, {50, 10}).Add(54, {50, 30});
  emf.Poly(4, {10, 80, 90, 80});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(30, 50), platform::clRed32);
  // A pen of width 4 around y = 50 covers about 48 to 52, so 45 has to be free.
  EXPECT_EQ(bitmap.Pixel(30, 45), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(50, 20), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(30, 80), platform::clRed32);
}

TEST(MetafilePlayer, PolyBezierPassesItsControlHull) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 4);
  // Halfway the curve is at y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30, not at the control points'
  // 10. The selected blue brush must not fill it, which is why (50, 50) stays white.
  emf.Poly(2, {10, 90, 10, 10, 90, 10, 90, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 30), platform::clRed32);  // the middle is at y = 30
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clWhite32);
}

TEST(MetafilePlayer, FillModeDecidesAboutTheInnerSquare) {
  for (const int mode : {1, 2}) {
    TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
    emf.Select(kStock | 8).Add(19, {mode});
    // Four bounds, 2 polygons, 8 points in all, 4 points in each, then the points. Both squares
    // run the same way round, so the inner one has winding number 2: mode 1 counts an even number
    // of crossings and leaves a hole, mode 2 fills it.
    emf.Add(8, {0, 0, 0, 0, 2, 8, 4, 4, 10, 10, 90, 10, 90, 90, 10, 90, 30, 30, 70, 30, 70, 70,
                30, 70});
    const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
    EXPECT_EQ(bitmap.Pixel(20, 20), platform::clBlue32);
    EXPECT_EQ(bitmap.Pixel(50, 50), mode == 2 ? platform::clBlue32 : platform::clWhite32);
  }
}

TEST(MetafilePlayer, EllipseAndRoundRectangleLeaveTheCornersFree) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The last two values, 20 and 20, are the full width and height of the corner ellipse, so its
  // radius is 10. That leaves (51, 51) outside, while (75, 51) and (52, 75) lie on the straight
  // parts.
  emf.Select(kStock | 8).Add(42, {0, 0, 50, 50}).Add(44, {50, 50, 100, 100, 20, 20});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(25, 25), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(3, 3), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(25, 1), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(51, 51), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(75, 51), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(52, 75), platform::clBlue32);
}

TEST(MetafilePlayer, PieChordAndArc) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 2);
  // A pie of the top-right quarter, a chord of the lower half.
  emf.Add(47, {0, 0, 100, 100, 100, 50, 50, 0});
  // After the box come the start and end points, joined counter-clockwise: left to right passes
  // through the bottom. Swapped, they would give the upper half.
  emf.Add(46, {0, 0, 100, 100, 0, 50, 100, 50});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(70, 30), platform::clBlue32);   // inside the pie
  EXPECT_EQ(bitmap.Pixel(30, 30), platform::clWhite32);  // the other top quarter
  EXPECT_EQ(bitmap.Pixel(50, 80), platform::clBlue32);   // inside the chord

  // Counter-clockwise from the top to the bottom: the left half.
  TEmfBuilder arc = Picture(0x0000FF, kBlueRef, 2);
  arc.Add(45, {10, 10, 90, 90, 50, 10, 50, 90});
  const TBitmap32 arcs = Render(arc.Bytes(), 100, 100);
  EXPECT_EQ(arcs.Pixel(10, 50), platform::clRed32);
  EXPECT_EQ(arcs.Pixel(89, 50), platform::clWhite32);
  // An arc is only a line, so its middle stays free although a brush is selected.
  EXPECT_EQ(arcs.Pixel(50, 50), platform::clWhite32);
}

TEST(MetafilePlayer, SixteenBitPolygons) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  emf.Select(kStock | 8);
  // EMR_POLYGON16: bounds, count 4, points as pairs of 16-bit values.
  emf.Add(86, {0, 0, 0, 0, 4, 10 | (10 << 16), 90 | (10 << 16), 90 | (90 << 16), 10 | (90 << 16)});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

// Writes the given size into the record header without checking it against the values, so a record
// can lie about its length. An honest size is 8 bytes plus 4 for each value.
std::string WithRecord(uint32_t type, uint32_t size, std::vector<int32_t> values) {
  TEmfBuilder emf(10, 10);
  std::string raw(reinterpret_cast<const char*>(&type), 4);
  raw.append(reinterpret_cast<const char*>(&size), 4);
  raw.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
  return emf.Raw(raw).Bytes();
}

TEST(MetafilePlayer, BadFilesAndRecordsRaise) {
  // From the polygon count on, the sizes are honest and the values are at fault: 1000 points in a
  // record with room for none, a polygon of 5 points in a total of 1, and 2 bezier points where a
  // curve needs a start plus groups of three.
  std::vector<std::pair<const char*, std::string>> cases = {
      {"empty", ""},
      {"not a metafile", std::string(200, 'x')},
      {"record shorter than 8", WithRecord(3, 4, {})},
      {"record size not a multiple of 4", WithRecord(3, 10, {0})},
      {"record past the end", WithRecord(3, 4000, {0, 0})},
      {"polygon count past the record", WithRecord(3, 28, {0, 0, 0, 0, 1000})},
      {"polypolygon counts past the total", WithRecord(8, 44, {0, 0, 0, 0, 1, 1, 5, 0, 0})},
      {"bezier count", WithRecord(2, 44, {0, 0, 0, 0, 2, 0, 0, 1, 1})},
      {"object index", WithRecord(37, 12, {99})},
      {"restore without save", WithRecord(34, 12, {-1})},
      {"world transform mode", WithRecord(36, 36, {0, 0, 0, 0, 0, 0, 9})},
  };
  std::string truncated = TEmfBuilder(10, 10).Bytes();
  // Drops the last 4 bytes while the header still states the full size.
  truncated.resize(truncated.size() - 4);
  cases.push_back({"file shorter than its header says", truncated});
  std::string handles = TEmfBuilder(10, 10, 60000).Bytes();
  cases.push_back({"object table too large", handles});
  TEmfBuilder deep(10, 10);
  // The <= makes one save more than the limit, so the last one has to raise.
  for (int i = 0; i <= TMetafilePlayer::kMaxSaveDepth; ++i) deep.Add(33, {});
  cases.push_back({"save depth", deep.Bytes()});

  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    EXPECT_THROW(TMetafilePlayer(bytes).Play(10, 10, {}), EMetafileError);
  }
}

TEST(MetafilePlayer, UnknownRecordsAreSkipped) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The rectangle comes after both records, so it appears only if the player steps over each by
  // exactly its size.
  emf.Add(70, {8, 0x2B464D45, 1, 2}).Add(999, {}).Select(kStock | 8).Add(43, {10, 10, 90, 90});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

// Written by LibreOffice Draw (as EMF and as placeable WMF) from
// tests/fixtures/metafile/clipart.svg: a black-edged
// RGB(255, 255, 220) square, a red circle and a blue bezier shape. LibreOffice draws outlines as
// polygons filled with a black brush, so they stay black: only pens are remapped.
class MetafileOfAnotherTool : public testing::TestWithParam<const char*> {};

TEST_P(MetafileOfAnotherTool, PlaysWithTheExpectedShapesAndColours) {
  // Both fixtures are played at 400 by 200 whatever their own size, so one set of sample points
  // serves the EMF and the WMF.
  const TBitmap32 bitmap = Render(
      testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / GetParam()), 400, 200);
  EXPECT_EQ(bitmap.Pixel(93, 100), kRemapBrush);  // the square's inside
  EXPECT_EQ(bitmap.Pixel(93, 9), platform::clBlack32);  // its top edge
  EXPECT_EQ(bitmap.Pixel(306, 100), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(296, 195), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(300, 20), platform::clWhite32);
}

INSTANTIATE_TEST_SUITE_P(LibreOffice, MetafileOfAnotherTool,
                         testing::Values("clipart.emf", "clipart.wmf"));

TEST(MetafilePlayer, PlaceableWmfTakesItsSizeAt96Dpi) {
  const TMetafilePlayer player(
      testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / "clipart.wmf"));
  // 188.04 / 25.4 * 96 is about 710.7, rounded to 711.
  EXPECT_EQ(player.Width(), 711);  // 188.04 mm
  EXPECT_EQ(player.Height(), 333);
}

TEST(MetafilePlayer, BadPlaceableWmfRaises) {
  const std::string wmf =
      testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / "clipart.wmf");
  std::string noObjects = wmf;
  // The placeable header takes 22 bytes, and the object count is at offset 10 of the WMF header
  // that follows it.
  noObjects[22 + 10] = noObjects[22 + 11] = 0;  // no object slots for its pens and brushes
  // The headers end at 22 + 18 = 40, where the first record starts. Its size counts 16-bit words,
  // low byte first, so FFFF claims 131070 bytes. The explicit length is needed because the text
  // contains zero bytes.
  std::string pastTheEnd = wmf.substr(0, 40) + std::string("\xFF\xFF\x00\x00\x24\x03", 6);
  // A record of 4 words, or 8 bytes, is used up by its size, function and point count, yet it
  // announces 9 points.
  std::string shortPolygon = wmf.substr(0, 40) + std::string("\x04\x00\x00\x00\x24\x03\x09\x00", 8);
  // Cutting at 30 bytes ends the file in the middle of the WMF header.
  for (const std::string& bytes : {wmf.substr(0, 30), noObjects, pastTheEnd, shortPolygon}) {
    EXPECT_THROW(TMetafilePlayer(bytes).Play(10, 10, {}), EMetafileError);
  }
}

}  // namespace
