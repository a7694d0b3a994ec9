/*
 * Builds small EMF and WMF pictures in memory, plays them and checks the result by probing single
 * pixels. In most tests a builder strings records together, Render parses the bytes into a
 * TMetafilePlayer, plays them at a target size and draws them on a white bitmap, so white means
 * that nothing was painted there. The records act on a running state of selected objects, mapping,
 * clip and path, so their order counts: an object is created before it is selected, and the state
 * is set before the shape that uses it. Broken input is expected to end in EMetafileError. The
 * helpers for bitmaps, fonts and text lay out record bodies by hand, with byte offsets that count
 * from the start of the record, its 8-byte head of type and size included.
 */
#include "engine/metafile/metafile_player.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "../emf_builder.h"
#include "../font_test_support.h"
#include "../wmf_builder.h"
#include "engine/metafile/metafile_error.h"
#include "support/files.h"

namespace {

using engine::EMetafileError;
using engine::TMetafilePlayer;
using enginetest::TEmfBuilder;
using enginetest::TWmfBuilder;
using platform::TBitmap32;
using platform::TColor32;

// Colour references hold red in the lowest byte and blue in the third, so 0xFF0000 is blue and
// 0x0000FF is red, the reverse of the usual RGB notation.
constexpr uint32_t kBlackRef = 0x000000;
constexpr uint32_t kCreamRef = 0xDCFFFF;  // RGB(255, 255, 220)
constexpr uint32_t kBlueRef = 0xFF0000;
// The remap colours differ from black and cream, so a probe shows whether the replacement took
// place.
constexpr TColor32 kRemapPen = platform::clRed32;
constexpr TColor32 kRemapBrush = platform::clGreen32;
// The high bit marks a handle as a stock object instead of an index into the picture's own table.
// The tests use kStock | 8 for the null pen and kStock | 4 for the black brush.
constexpr int32_t kStock = static_cast<int32_t>(0x80000000u);

// Without a glyph engine the text records leave no ink, which is enough for the tests that look at
// shapes alone.
TBitmap32 Render(const std::string& bytes, int width, int height,
                 const engine::TGlyphEngine* glyphs = nullptr) {
  const TMetafilePlayer player(bytes);
  TBitmap32 bitmap(width, height);
  // Clearing to white has to come before Draw, because the probes for untouched pixels and the Ink
  // helper compare with white.
  bitmap.Clear(platform::clWhite32);
  player
      .Play(static_cast<float>(width), static_cast<float>(height), {kRemapPen, kRemapBrush}, glyphs)
      .Draw(bitmap, 0, 0);
  return bitmap;
}

// A 100 x 100 picture with pen 1 and brush 2 selected.
TEmfBuilder Picture(uint32_t penRef, uint32_t brushRef, int32_t penWidth = 6) {
  // The frame of 100 x 100 matches the usual bitmap of 100 x 100, so logical units and pixels
  // coincide. The default pen of 6 spreads about 3 pixels to both sides of an edge: one at y = 10
  // covers roughly 7 to 13.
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
  // Poly takes the record type and then x, y pairs; type 3 is a closed polygon, filled with the
  // brush and outlined with the pen. (50, 10) lies on the top edge and shows the pen, (50, 50)
  // shows the brush, and (5, 5) is beyond even the outer half of the pen.
  emf.Poly(3, {10, 10, 90, 10, 90, 90, 10, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), kRemapBrush);
  EXPECT_EQ(bitmap.Pixel(50, 10), kRemapPen);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clWhite32);
}

TEST(MetafilePlayer, OtherColoursStay) {
  // Neither colour is black or cream, so both have to come through unchanged.
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef);
  emf.Poly(3, {10, 10, 90, 10, 90, 90, 10, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(50, 10), platform::clRed32);
}

TEST(MetafilePlayer, PlaysAtTheDestinationScale) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The null pen keeps the outline from widening the square, so its edges can be probed closely.
  // At 200 x 100 the x scale is 2 and the y scale 1: the square 0..50 becomes 0..100 by 0..50,
  // which puts (95, 45) inside and both (105, 45) and (95, 55) outside.
  emf.Select(kStock | 8).Poly(3, {0, 0, 50, 0, 50, 50, 0, 50});
  const TBitmap32 bitmap = Render(emf.Bytes(), 200, 100);
  EXPECT_EQ(bitmap.Pixel(95, 45), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(105, 45), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(95, 55), platform::clWhite32);
}

// The records set up the mapping and are played before the square, whose coordinates are chosen so
// that each mapping leads to the same device square.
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
  emf.Select(kStock | 8);
  for (const auto& [type, values] : c.records) emf.Add(type, values);
  // Record 43 is a rectangle. It comes after the mapping records because they change only what is
  // drawn later.
  emf.Add(43, c.square);
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  // The probes stay 1 to 2 pixels off the edges, since some cases do not hit them exactly. In
  // HiEnglish a unit is 0.0254 mm or 0.254 pixels, so 80 becomes 20.32 and 238 becomes 60.45.
  EXPECT_EQ(bitmap.Pixel(21, 21), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(58, 58), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(18, 40), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(62, 40), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(40, 62), platform::clWhite32);
}

const float kHalf = 0.5f, kTwo = 2.0f;
// Transform coefficients are floats in the file while the builder takes 32-bit integers, so the
// bit pattern is carried over unchanged. A cast would turn 0.5 into 0, and memcpy avoids the
// aliasing trouble of a pointer cast.
int32_t Bits(float f) {
  int32_t v;
  std::memcpy(&v, &f, 4);
  return v;
}

// Anisotropic takes off the window origin and scales by viewport over window: (300 - 100) * 100 /
// 1000 = 20. Isotropic must use the smaller factor for both axes, 0.1 and not 0.4 for y, so 200
// becomes 20. WorldTransform gives 5 * 2 + 10 = 20. In FixedModeKeepsTheOrigins the extents have
// no effect but the origins do: x is 30 - 10 = 20, and y, which points up, is 100 - 80 = 20.
// RestoredState must lose both changes made after the save.
INSTANTIATE_TEST_SUITE_P(
    Records, MetafileMapping,
    testing::Values(
        TMappingCase{"Plain", {}, {20, 20, 60, 60}},
        TMappingCase{"Anisotropic",
                     {{17, {8}}, {9, {1000, 500}}, {11, {100, 50}}, {10, {100, 100}}},
                     {300, 300, 700, 700}},
        TMappingCase{
            "Isotropic", {{17, {7}}, {9, {1000, 1000}}, {11, {100, 400}}}, {200, 200, 600, 600}},
        TMappingCase{"ViewportOrigin", {{12, {10, 10}}}, {10, 10, 50, 50}},
        TMappingCase{"WorldTransform",
                     {{35, {Bits(kTwo), 0, 0, Bits(kTwo), Bits(10.0f), Bits(10.0f)}}},
                     {5, 5, 25, 25}},
        TMappingCase{"ModifyWorldTransform",
                     {{35, {Bits(kTwo), 0, 0, Bits(kTwo), 0, 0}},
                      {36, {Bits(kHalf), 0, 0, Bits(kHalf), 0, 0, 2}}},
                     {20, 20, 60, 60}},
        // The fixed modes: 1 reference pixel is 0.1 mm; y points up.
        TMappingCase{"LoMetric", {{17, {2}}}, {20, -20, 60, -60}},
        TMappingCase{"HiMetric", {{17, {3}}}, {200, -200, 600, -600}},
        TMappingCase{"LoEnglish", {{17, {4}}}, {8, -8, 24, -24}},
        TMappingCase{"HiEnglish", {{17, {5}}}, {80, -80, 238, -238}},
        TMappingCase{"Twips", {{17, {6}}}, {114, -114, 340, -340}},
        TMappingCase{"FixedModeKeepsTheOrigins",
                     {{17, {2}}, {12, {0, 100}}, {10, {10, 0}}, {9, {1000, 1000}}},
                     {30, 80, 70, 40}},
        TMappingCase{
            "RestoredState",
            {{33, {}}, {12, {50, 50}}, {35, {Bits(kTwo), 0, 0, Bits(kTwo), 0, 0}}, {34, {-1}}},
            {20, 20, 60, 60}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MetafilePlayer, SaveAndRestoreBringBackTheBrush) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The black stock brush is selected between save (33) and restore (34), so a restore that forgot
  // the brush would paint the square black. The -1 means the most recent save. The null pen is
  // selected afterwards because the restore also brings back the pen.
  emf.Add(33, {}).Select(kStock | 4).Add(34, {-1}).Select(kStock | 8);
  emf.Add(43, {10, 10, 90, 90});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

TEST(MetafilePlayer, StockObjectsAndDeletedObjects) {
  TEmfBuilder emf(100, 100);
  // The stock brush is expected to stay black: the remapping of black concerns pens, not brushes.
  emf.Select(kStock | 8).Select(kStock | 4).Add(43, {10, 10, 40, 40});
  // Record 40 deletes the object while it is selected, and the rectangle is drawn after that. The
  // player therefore must not look the brush up by its handle at drawing time.
  emf.Brush(1, kBlueRef).Select(1).Add(40, {1}).Add(43, {50, 50, 90, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(25, 25), platform::clBlack32);
  // The brush stays selected after its handle was deleted.
  EXPECT_EQ(bitmap.Pixel(70, 70), platform::clBlue32);
}

TEST(MetafilePlayer, FilledPathFromLinesAndBeziers) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // Record 59 opens a path, 60 closes it and 62 fills it. The move and line records in between
  // extend the path instead of drawing at once.
  emf.Select(kStock | 8).Add(59, {}).Add(27, {10, 10}).Add(54, {90, 10});
  // Type 5 continues a bezier from the current point (90, 10), so it brings three points instead
  // of four. Halfway along, the curve is at x = (90 + 3 * 90 + 3 * 90 + 50) / 8 = 85 and y = (10 +
  // 3 * 50 + 3 * 90 + 90) / 8 = 65, well clear of the corner probed at (88, 88).
  emf.Poly(5, {90, 50, 90, 90, 50, 90})
      .Add(54, {10, 90})
      .Add(61, {})
      .Add(60, {})
      .Add(62, {0, 0, 0, 0});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(20, 20), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(20, 85), platform::clBlue32);
  // The bezier rounds the bottom-right corner off.
  EXPECT_EQ(bitmap.Pixel(88, 88), platform::clWhite32);
}

TEST(MetafilePlayer, StrokedPathAndLines) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 4);
  // Here the finished path is stroked (64), so the pen draws it. At a width of 4 the line at y =
  // 50 covers about 48 to 52, which leaves (30, 45) white.
  emf.Add(59, {}).Add(27, {10, 50}).Add(54, {90, 50}).Add(60, {}).Add(64, {0, 0, 0, 0});
  // With the path ended and used up, the same move and line records draw directly again.
  emf.Add(27, {50, 10}).Add(54, {50, 30});
  emf.Poly(4, {10, 80, 90, 80});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(30, 50), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(30, 45), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(50, 20), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(30, 80), platform::clRed32);
}

TEST(MetafilePlayer, PolyBezierPassesItsControlHull) {
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 4);
  // Type 2 brings its own start point, so four points make one curve. At its middle x = (10 + 3 *
  // 10 + 3 * 90 + 90) / 8 = 50 and y = (90 + 3 * 10 + 3 * 10 + 90) / 8 = 30. The curve is open and
  // must not be filled, hence the white probe below it.
  emf.Poly(2, {10, 90, 10, 10, 90, 10, 90, 90});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(50, 30), platform::clRed32);  // the middle is at y = 30
  EXPECT_EQ(bitmap.Pixel(50, 50), platform::clWhite32);
}

TEST(MetafilePlayer, FillModeDecidesAboutTheInnerSquare) {
  // Mode 1 fills by alternating and mode 2 by winding number.
  for (const int mode : {1, 2}) {
    TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
    emf.Select(kStock | 8).Add(19, {mode});
    // After the four bounds come the number of polygons (2), the total of points (8) and the
    // points of each polygon (4, 4). Both squares run in the same direction, so the inner one has
    // winding number 2 and is filled in mode 2. A ray from its middle crosses two edges, an even
    // count, so mode 1 leaves a hole.
    emf.Add(8, {0,  0,  0,  0,  2,  8,  4,  4,  10, 10, 90, 10,
                90, 90, 10, 90, 30, 30, 70, 30, 70, 70, 30, 70});
    const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
    EXPECT_EQ(bitmap.Pixel(20, 20), platform::clBlue32);
    EXPECT_EQ(bitmap.Pixel(50, 50), mode == 2 ? platform::clBlue32 : platform::clWhite32);
  }
}

TEST(MetafilePlayer, EllipseAndRoundRectangleLeaveTheCornersFree) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // The rounded rectangle adds the width and height of its corner ellipse, 20 x 20, which is a
  // radius of 10. Its corner arc is centred on (60, 60), so (51, 51) is about 12 away and stays
  // white, while (75, 51) on the straight part is filled.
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
  // For pie, chord and arc the first four values are the box of the ellipse and the last four a
  // start and an end point, which give directions from the centre. The sweep runs
  // counter-clockwise on the screen: from (100, 50) on the right to (50, 0) at the top is the
  // top-right quarter.
  TEmfBuilder emf = Picture(0x0000FF, kBlueRef, 2);
  // A pie of the top-right quarter, a chord of the lower half.
  emf.Add(47, {0, 0, 100, 100, 100, 50, 50, 0});
  // From the left point counter-clockwise to the right one the sweep passes the bottom, so the
  // chord closes the lower half.
  emf.Add(46, {0, 0, 100, 100, 0, 50, 100, 50});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(70, 30), platform::clBlue32);   // inside the pie
  EXPECT_EQ(bitmap.Pixel(30, 30), platform::clWhite32);  // the other top quarter
  EXPECT_EQ(bitmap.Pixel(50, 80), platform::clBlue32);   // inside the chord

  // Counter-clockwise from the top to the bottom: the left half.
  TEmfBuilder arc = Picture(0x0000FF, kBlueRef, 2);
  arc.Add(45, {10, 10, 90, 90, 50, 10, 50, 90});
  const TBitmap32 arcs = Render(arc.Bytes(), 100, 100);
  // The right-hand probe catches a sweep in the wrong direction, and the one at the centre a
  // filled arc.
  EXPECT_EQ(arcs.Pixel(10, 50), platform::clRed32);
  EXPECT_EQ(arcs.Pixel(89, 50), platform::clWhite32);
  EXPECT_EQ(arcs.Pixel(50, 50), platform::clWhite32);
}

TEST(MetafilePlayer, SixteenBitPolygons) {
  // Each 32-bit value below packs one point, x in the low half and y in the high half: 90 | (10 <<
  // 16) is (90, 10).
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  emf.Select(kStock | 8);
  // EMR_POLYGON16: bounds, count 4, points as pairs of 16-bit values.
  emf.Add(86, {0, 0, 0, 0, 4, 10 | (10 << 16), 90 | (10 << 16), 90 | (90 << 16), 10 | (90 << 16)});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

// Writes a record whose stated size need not match its contents, inside an otherwise well-formed
// 10 x 10 picture. An honest size is 8 plus 4 for each value.
std::string WithRecord(uint32_t type, uint32_t size, std::vector<int32_t> values) {
  TEmfBuilder emf(10, 10);
  std::string raw(reinterpret_cast<const char*>(&type), 4);
  raw.append(reinterpret_cast<const char*>(&size), 4);
  raw.append(reinterpret_cast<const char*>(values.data()), values.size() * 4);
  return emf.Raw(raw).Bytes();
}

TEST(MetafilePlayer, BadFilesAndRecordsRaise) {
  // Most cases state an honest record size and lie in a count further in. The polygon of 28 bytes
  // has room for bounds and count but claims 1000 points; the polypolygon totals 1 point while its
  // one polygon claims 5; the bezier has 2 points, where one curve needs 4. The region of 48 bytes
  // has 16 left after its 32-byte header, room for one rectangle of the 9 claimed. The text of 500
  // characters starts at byte 76, which is already the end of its record.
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
      {"clipping mode", WithRecord(67, 12, {9})},
      {"region past the record", WithRecord(75, 16, {64, 5})},
      {"region rectangles past its data",
       WithRecord(75, 64, {48, 5, 32, 1, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
      {"text past the record",
       WithRecord(84, 76, {0, 0, 0, 0, 1, 0, 0, 0, 0, 500, 76, 0, 0, 0, 0, 0, 0})},
  };
  std::string truncated = TEmfBuilder(10, 10).Bytes();
  // The size stored in the header stays as it was, so the data now end 4 bytes before it.
  truncated.resize(truncated.size() - 4);
  cases.push_back({"file shorter than its header says", truncated});
  std::string handles = TEmfBuilder(10, 10, 60000).Bytes();
  cases.push_back({"object table too large", handles});
  TEmfBuilder deep(10, 10);
  // The loop includes its upper bound, so it makes one save more than kMaxSaveDepth.
  for (int i = 0; i <= TMetafilePlayer::kMaxSaveDepth; ++i) deep.Add(33, {});
  cases.push_back({"save depth", deep.Bytes()});

  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // Construction and playing share one expression, so the test holds whichever of the two
    // notices the fault.
    EXPECT_THROW(TMetafilePlayer(bytes).Play(10, 10, {}), EMetafileError);
  }
}

// A 17.3 x 9.3 mm clip with its right half filled, drawn on a reference device of 10 pixels a
// millimetre that the header tells in three ways: LibreOffice's millimetres rounded down to
// 17 x 0 beside the micrometres; no millimetres nor micrometres, where the bounds in pixels
// against the frame tell; for the height not even bounds, where it takes the width's.
TEST(MetafilePlayer, AReferenceDeviceOfNoMillimetresTakesItsSizeFromTheRestOfTheHeader) {
  // Builds the same picture for every variant and changes only how the header describes the
  // device. The frame of 173 x 93 units of 0.1 mm is the 17.3 x 9.3 mm clip.
  const auto clip = [](int32_t mmX, int32_t mmY, bool micrometres, int32_t boundsBottom) {
    TEmfBuilder emf(173, 93);
    if (micrometres) emf.Micrometres(17300, 9300);
    emf.ReferenceDevice(173, 93, mmX, mmY);
    emf.Brush(1, 0x0000FF).Select(1).Add(37, {kStock + 8}).Add(43, {87, 0, 173, 93});
    std::string bytes = emf.Bytes();
    // The bounds start at byte 8 of the header as left, top, right, bottom, so byte 20 is the
    // bottom. They are inclusive: 92 means 93 rows, and -1 under a top of 0 means an empty height.
    // The value is patched into the finished bytes.
    std::memcpy(bytes.data() + 20, &boundsBottom, 4);
    return bytes;
  };
  const std::pair<const char*, std::string> cases[] = {
      {"LibreOffice's 17 x 0 mm", clip(17, 0, true, 92)},
      {"0 x 0 mm, no micrometres", clip(0, 0, false, 92)},
      {"nothing for the height", clip(0, 0, false, -1)}};
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    const TMetafilePlayer player(bytes);
    EXPECT_EQ(player.Width(), 173);
    EXPECT_EQ(player.Height(), 93);
    // The 93 frame units of 0.1 mm give 9.3 mm, whichever way the device size was found.
    EXPECT_NEAR(player.FrameHeightMm(), 9.3, 1e-9);
    const TBitmap32 picture = Render(bytes, 173, 93);
    EXPECT_EQ(picture.Pixel(40, 46), platform::clWhite32) << "the left half stays clear";
    EXPECT_EQ(picture.Pixel(130, 80), platform::clRed32);
  }
  TEmfBuilder none(10, 10);
  none.ReferenceDevice(10, 10, 0, 0);
  std::string bytes = none.Bytes();
  // Right and bottom before left and top make the bounds empty on both axes. With no millimetres
  // and no micrometres either, nothing is left to derive the scale from.
  const int32_t emptyBounds[] = {0, 0, -1, -1};
  std::memcpy(bytes.data() + 8, emptyBounds, sizeof emptyBounds);
  EXPECT_THROW(TMetafilePlayer{bytes}, EMetafileError) << "no size anywhere";
}

TEST(MetafilePlayer, UnknownRecordsAreSkipped) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // A comment record and a type without meaning to the player stand before the drawing. The square
  // appears only if both are stepped over by their size.
  emf.Add(70, {8, 0x2B464D45, 1, 2}).Add(999, {}).Select(kStock | 8).Add(43, {10, 10, 90, 90});
  EXPECT_EQ(Render(emf.Bytes(), 100, 100).Pixel(50, 50), platform::clBlue32);
}

// Written by LibreOffice Draw (as EMF and as placeable WMF) from
// tests/fixtures/metafile/clipart.svg: a black-edged
// RGB(255, 255, 220) square, a red circle and a blue bezier shape. LibreOffice draws outlines as
// polygons filled with a black brush, so they stay black: only pens are remapped.
class MetafileOfAnotherTool : public testing::TestWithParam<const char*> {};

// The parameter is the name of the fixture. Both formats have to satisfy the same probes, so a
// difference between the EMF and the WMF path shows up here.
TEST_P(MetafileOfAnotherTool, PlaysWithTheExpectedShapesAndColours) {
  const TBitmap32 bitmap = Render(
      testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / GetParam()), 400, 200);
  EXPECT_EQ(bitmap.Pixel(93, 100), kRemapBrush);        // the square's inside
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
  // 188.04 mm / 25.4 * 96 = 710.7, which rounds to 711.
  EXPECT_EQ(player.Width(), 711);  // 188.04 mm
  EXPECT_EQ(player.Height(), 333);
}

TEST(MetafilePlayer, BadPlaceableWmfRaises) {
  const std::string wmf =
      testsupport::ReadFileBytes(testsupport::FixturesDir() / "metafile" / "clipart.wmf");
  std::string noObjects = wmf;
  // The placeable header takes 22 bytes, and the number of object slots is the 16-bit value at
  // byte 10 of the standard header behind it.
  noObjects[22 + 10] = noObjects[22 + 11] = 0;  // no object slots for its pens and brushes
  // The first record starts at byte 40, after headers of 22 and 18 bytes. Its size of 0xFFFF
  // 16-bit words runs far past the data. The explicit length is needed because the literal
  // contains zero bytes.
  std::string pastTheEnd = wmf.substr(0, 40) + std::string("\xFF\xFF\x00\x00\x24\x03", 6);
  // A record of 4 words that announces 9 points but ends right after the count.
  std::string shortPolygon = wmf.substr(0, 40) + std::string("\x04\x00\x00\x00\x24\x03\x09\x00", 8);
  // Cutting at 30 bytes ends the data inside the standard header, which runs from 22 to 40.
  for (const std::string& bytes : {wmf.substr(0, 30), noObjects, pastTheEnd, shortPolygon}) {
    EXPECT_THROW(TMetafilePlayer(bytes).Play(10, 10, {}), EMetafileError);
  }
}

// --- clipping ---

TEST(MetafilePlayer, ClipRectanglesIntersectAndExcludeUntilRestored) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // Record 30 intersects the clip with a rectangle and 29 takes one out of it, both between the
  // save and the restore.
  emf.Select(kStock | 8).Add(33, {}).Add(30, {20, 20, 80, 80}).Add(29, {40, 40, 60, 60});
  // The upper half is drawn while the clip holds and the lower half after the restore, so a single
  // bitmap shows both states.
  emf.Add(43, {0, 0, 100, 50}).Add(34, {-1}).Add(43, {0, 50, 100, 100});
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(30, 30), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(10, 30), platform::clWhite32);  // outside the intersection
  EXPECT_EQ(bitmap.Pixel(45, 45), platform::clWhite32);  // excluded
  EXPECT_EQ(bitmap.Pixel(5, 95), platform::clBlue32);    // after the restore
}

TEST(MetafilePlayer, ClipPathAndRegionsMaskTheDrawing) {
  // An ellipse path as the clip: the corners of the square stay free.
  TEmfBuilder path = Picture(kBlackRef, kBlueRef);
  // The ellipse is recorded into the path rather than drawn, and record 67 then turns the finished
  // path into the clip. Mode 5 replaces the clip there was.
  path.Select(kStock | 8).Add(59, {}).Add(42, {0, 0, 100, 100}).Add(60, {}).Add(67, {5});
  path.Add(43, {0, 0, 100, 100});
  const TBitmap32 ellipse = Render(path.Bytes(), 100, 100);
  EXPECT_EQ(ellipse.Pixel(50, 50), platform::clBlue32);
  EXPECT_EQ(ellipse.Pixel(4, 4), platform::clWhite32);
  EXPECT_EQ(ellipse.Pixel(50, 1), platform::clBlue32);

  // Two region rectangles in device pixels; copying no region ends the clipping.
  TEmfBuilder region = Picture(kBlackRef, kBlueRef);
  region.Select(kStock | 8);
  // The values are the size of the region data (64), the mode (5, replace), a 32-byte header with
  // the count of 2 and the bounds, and then two rectangles of 16 bytes: 32 + 2 * 16 = 64.
  region.Add(75, {64, 5, 32, 1, 2, 32, 0, 0, 100, 100, 0, 0, 50, 50, 50, 50, 100, 100});
  // A data size of 0 with mode 5 removes the clip. The second square lies at the bottom left,
  // outside both region rectangles, so it can appear only if that worked.
  region.Add(43, {0, 0, 100, 100}).Add(75, {0, 5}).Add(43, {0, 90, 10, 100});
  const TBitmap32 squares = Render(region.Bytes(), 100, 100);
  EXPECT_EQ(squares.Pixel(25, 25), platform::clBlue32);
  EXPECT_EQ(squares.Pixel(75, 75), platform::clBlue32);
  EXPECT_EQ(squares.Pixel(75, 25), platform::clWhite32);
  EXPECT_EQ(squares.Pixel(5, 95), platform::clBlue32);
}

// The region (0, 0, 60, 100) combined with the path (40, 0, 100, 100): which of the probes at
// x = 20 (region only), 50 (both) and 80 (path only) are drawn.
TEST(MetafilePlayer, ClipPathCombinesWithTheRegion) {
  struct TCase {
    int mode;
    bool inRegion, inBoth, inPath;
  };
  // The modes are 1 for the intersection, 2 for the union, 3 for either but not both, 4 for the
  // region without the path and 5 for the path alone.
  const TCase cases[] = {{1, false, true, false},
                         {2, true, true, true},
                         {3, true, false, true},
                         {4, true, false, false},
                         {5, false, true, true}};
  for (const TCase& c : cases) {
    TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
    emf.Select(kStock | 8).Add(30, {0, 0, 60, 100});
    // The path reaches from x = 40 to 100 and the region from 0 to 60, so they overlap in 40 to
    // 60, where x = 50 is probed.
    emf.Add(59, {}).Add(43, {40, 0, 100, 100}).Add(60, {}).Add(67, {c.mode});
    emf.Add(43, {0, 0, 100, 100});
    const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
    auto drawn = [&](int x) { return bitmap.Pixel(x, 50) == platform::clBlue32; };
    EXPECT_EQ(drawn(20), c.inRegion) << c.mode;
    EXPECT_EQ(drawn(50), c.inBoth) << c.mode;
    EXPECT_EQ(drawn(80), c.inPath) << c.mode;
  }
}

TEST(MetafilePlayer, ClipsMoveWithTheDrawing) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  emf.Select(kStock | 8).Add(59, {}).Add(43, {0, 0, 50, 50}).Add(60, {}).Add(67, {5});
  emf.Add(43, {0, 0, 100, 100});
  const TMetafilePlayer player(emf.Bytes());
  TBitmap32 bitmap(200, 200);
  bitmap.Clear(platform::clWhite32);
  // Drawn at (100, 100), the clip of 0..50 has to land on 100..150. (170, 170) is within the moved
  // picture but outside the moved clip; (20, 20) would turn blue if the offset were ignored.
  player.Play(100, 100, {}).Draw(bitmap, 100, 100);
  EXPECT_EQ(bitmap.Pixel(120, 120), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(170, 170), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(20, 20), platform::clWhite32);
}

// --- bitmaps ---

std::vector<int32_t> Words(const std::string& bytes) {
  // A tail of fewer than 4 bytes is dropped, so the inputs here have lengths that divide by 4.
  std::vector<int32_t> words(bytes.size() / 4);
  std::memcpy(words.data(), bytes.data(), words.size() * 4);
  return words;
}

// A 2 x 2 bottom-up 24-bit bitmap: red and green on top, blue and white below.
std::string InfoAndBits(int32_t height = 2) {
  // The fourth value packs two 16-bit fields, one plane and 24 bits per pixel. A row takes 2 * 3 =
  // 6 bytes and is padded to 8, which gives the 16 bytes of pixels stated further on.
  const int32_t info[10] = {40, 2, height, 1 | (24 << 16), 0, 16, 0, 0, 0, 0};
  std::string bytes(reinterpret_cast<const char*>(info), sizeof info);
  // A positive height stores the bottom row first, and pixels are blue, green, red: FF 00 00 is
  // blue. The length is passed explicitly because the bytes contain zeros.
  bytes += std::string("\xFF\x00\x00\xFF\xFF\xFF\x00\x00", 8);  // bottom row
  bytes += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);  // top row
  return bytes;
}

// EMR_STRETCHDIBITS of the whole bitmap onto (x, y, cx, cy).
std::vector<int32_t> StretchDib(int32_t x, int32_t y, int32_t cx, int32_t cy,
                                const std::string& dib = InfoAndBits(), int32_t bitsSize = 16) {
  // These 18 values take 72 bytes, and with the 8 bytes of type and size the bitmap header starts
  // at 80. It is 40 long, so the pixels start at 120. Adding or removing a value here means
  // changing both offsets.
  std::vector<int32_t> values{0,  0, 0,  0,  x,   y,        0, 0,
                              2,  2, 80, 40, 120, bitsSize, 0, static_cast<int32_t>(0x00CC0020),
                              cx, cy};
  const std::vector<int32_t> data = Words(dib);
  values.insert(values.end(), data.begin(), data.end());
  return values;
}

TEST(MetafilePlayer, StretchedBitmapsFillTheirRectangle) {
  TEmfBuilder emf(100, 100);
  emf.Add(81, StretchDib(0, 0, 100, 100));
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  // The four probes near the corners each see a different source pixel, so a picture turned upside
  // down or with red and blue swapped would fail.
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(95, 5), platform::Color32(0, 255, 0));
  EXPECT_EQ(bitmap.Pixel(5, 95), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(95, 95), platform::clWhite32);
}

TEST(MetafilePlayer, BitBltCopiesTheBitmapOrPaintsTheBrush) {
  TEmfBuilder emf = Picture(kBlackRef, kBlueRef);
  // EMR_BITBLT without a bitmap: the brush over (0, 0, 50, 100).
  std::vector<int32_t> patterned(23, 0);
  // Indices 4 to 7 are the destination x, y, width and height, and 8 is the raster operation.
  // Bitmap offsets and sizes stay 0, which says that there is no source.
  patterned[6] = 50, patterned[7] = 100, patterned[8] = static_cast<int32_t>(0x00F00021);
  emf.Add(76, patterned);
  // EMR_STRETCHBLT of the 2 x 2 bitmap onto (50, 0, 50, 100).
  std::vector<int32_t> stretched(25, 0);
  stretched[4] = 50, stretched[6] = 50, stretched[7] = 100;
  stretched[8] = static_cast<int32_t>(0x00CC0020);
  // The 25 fixed values and the record head take 8 + 25 * 4 = 108 bytes, where the bitmap header
  // of 40 begins; the 16 bytes of pixels follow at 148. Indices 23 and 24 are the source width and
  // height.
  stretched[19] = 108, stretched[20] = 40, stretched[21] = 148, stretched[22] = 16;
  stretched[23] = 2, stretched[24] = 2;
  const std::vector<int32_t> dib = Words(InfoAndBits());
  stretched.insert(stretched.end(), dib.begin(), dib.end());
  emf.Add(77, stretched);
  const TBitmap32 bitmap = Render(emf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(25, 50), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(55, 5), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(95, 95), platform::clWhite32);
}

TEST(MetafilePlayer, ClippedBitmaps) {
  TEmfBuilder byRect(100, 100);
  byRect.Add(30, {0, 0, 50, 100}).Add(81, StretchDib(0, 0, 100, 100));
  const TBitmap32 bitmap = Render(byRect.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(95, 5), platform::clWhite32);

  // Under an elliptic clip path the corners stay free.
  TEmfBuilder byPath(100, 100);
  // (20, 20) is about 42 from the centre and so inside the ellipse of radius 50; (3, 3) is about
  // 66 away and masked off.
  byPath.Add(59, {}).Add(42, {0, 0, 100, 100}).Add(60, {}).Add(67, {5});
  byPath.Add(81, StretchDib(0, 0, 100, 100));
  const TBitmap32 masked = Render(byPath.Bytes(), 100, 100);
  EXPECT_EQ(masked.Pixel(3, 3), platform::clWhite32);
  EXPECT_EQ(masked.Pixel(20, 20), platform::clRed32);
  EXPECT_EQ(masked.Pixel(80, 80), platform::clWhite32);
  EXPECT_EQ(masked.Pixel(80, 20), platform::Color32(0, 255, 0));
}

TEST(MetafilePlayer, BadBitmapsRaise) {
  std::string huge = InfoAndBits();
  const int32_t side = 100000;
  // Bytes 4 and 8 of the bitmap header are width and height. 100000 * 100000 is 10^10 pixels, more
  // than 32 bits can count, so a size computed in 32 bits would wrap round to something smaller.
  std::memcpy(huge.data() + 4, &side, 4);
  std::memcpy(huge.data() + 8, &side, 4);
  // The first case states 8 bytes of pixels where the two padded rows need 16. The last one keeps
  // only 20 bytes of a header that the record says is 40 long.
  const std::vector<std::pair<const char*, std::vector<int32_t>>> cases = {
      {"pixels missing", StretchDib(0, 0, 10, 10, InfoAndBits(), 8)},
      {"too many pixels", StretchDib(0, 0, 10, 10, huge)},
      {"header past the record", StretchDib(0, 0, 10, 10, InfoAndBits().substr(0, 20))},
  };
  for (const auto& [name, values] : cases) {
    SCOPED_TRACE(name);
    TEmfBuilder emf(10, 10);
    emf.Add(81, values);
    EXPECT_THROW(TMetafilePlayer(emf.Bytes()).Play(10, 10, {}), EMetafileError);
  }
}

// --- text ---

constexpr int32_t kUnderline = 0x100, kStrikeOut = 0x10000;

// EMR_EXTCREATEFONTINDIRECTW for handle 3: em height, escapement, the face name, the average
// character width and the italic, underline and strikeout bytes.
std::vector<int32_t> Font(int32_t emHeight, int32_t escapement, const std::u16string& name,
                          int32_t width = 0, int32_t styles = 0) {
  std::vector<int32_t> values(24, 0);
  // The leading 3 is the handle that the tests select later. A negative height asks for that em
  // size rather than a cell height, and the escapement counts in tenths of a degree.
  values[0] = 3, values[1] = -emHeight, values[2] = width, values[3] = escapement;
  // 400 is the normal weight. The styles word holds one byte per flag with italic lowest, so
  // underline is 0x100 and strikeout 0x10000.
  values[5] = 400, values[6] = styles;
  // The face name field has 32 units. Copying at most 31 into the zeroed vector keeps a
  // terminator.
  std::memcpy(&values[8], name.data(), std::min<size_t>(name.size(), 31) * 2);
  return values;
}

// EMR_EXTTEXTOUTW of text at (x, y), the options and the rectangle.
std::vector<int32_t> TextOut(int32_t x, int32_t y, const std::u16string& text, uint32_t options = 0,
                             std::vector<int32_t> rect = {0, 0, 0, 0}) {
  // The 12 values here, the rectangle of 4 and the one pushed after it make 17, so the string
  // starts at 8 + 17 * 4 = 76. A rectangle of another length would break that offset.
  std::vector<int32_t> values{0,  0,
                              0,  0,
                              1,  0,
                              0,  x,
                              y,  static_cast<int32_t>(text.size()),
                              76, static_cast<int32_t>(options)};
  values.insert(values.end(), rect.begin(), rect.end());
  // This is the offset of the advance widths; 0 means that none are given and the font's own are
  // used.
  values.push_back(0);
  // Two UTF-16 units share a 32-bit value, rounded up: three characters need two values, with the
  // spare half left at zero. This keeps the record size a multiple of 4.
  std::vector<int32_t> units((text.size() + 1) / 2, 0);
  std::memcpy(units.data(), text.data(), text.size() * 2);
  values.insert(values.end(), units.begin(), units.end());
  return values;
}

// The box of the pixels that are not white; empty when there are none.
platform::TRect Ink(const TBitmap32& bitmap) {
  // The box starts inside out, so the first inked pixel sets all four sides. Right and Bottom are
  // exclusive. With no ink the box stays inside out and is returned as the default rectangle.
  platform::TRect box{bitmap.Width(), bitmap.Height(), 0, 0};
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      if (bitmap.Pixel(x, y) != platform::clWhite32)
        box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
               std::max(box.Bottom, y + 1)};
  return box.IsEmpty() ? platform::TRect{} : box;
}

TEST(MetafilePlayer, TextIsDrawnWithTheFontTheColourAndTheAlignment) {
  const auto glyphs = enginetest::TestGlyphEngine();
  TEmfBuilder top(200, 100);
  top.Add(82, Font(40, 0, u"DejaVu Sans")).Select(3).Add(24, {0x0000FF});
  // Without an alignment record the reference point is the top left of the text cell, not the
  // baseline.
  top.Add(84, TextOut(10, 10, u"HH"));
  const TBitmap32 bitmap = Render(top.Bytes(), 200, 100, glyphs.get());
  const platform::TRect ink = Ink(bitmap);
  // The cap height of the em of 40 lies below the top of the cell, the stems right of x = 10.
  EXPECT_GT(ink.Left, 10);
  EXPECT_LT(ink.Left, 20);
  EXPECT_GT(ink.Top, 10);
  EXPECT_NEAR(ink.Bottom, 10 + 0.93 * 40, 3);  // the baseline at the ascent
  EXPECT_GT(ink.Right, 60);
  EXPECT_EQ(bitmap.Pixel(ink.Left + 2, (ink.Top + ink.Bottom) / 2), platform::clRed32);

  // Baseline and centre alignment; without an engine no text at all.
  TEmfBuilder centred(200, 100);
  // 24 aligns the baseline with the reference point and 6 centres the text on it, so the letters
  // have to end at y = 80 and spread evenly around x = 100.
  centred.Add(82, Font(40, 0, u"DejaVu Sans")).Select(3).Add(22, {24 | 6});
  centred.Add(84, TextOut(100, 80, u"HH"));
  const platform::TRect box = Ink(Render(centred.Bytes(), 200, 100, glyphs.get()));
  EXPECT_EQ(box.Bottom, 80);
  EXPECT_NEAR((box.Left + box.Right) / 2.0, 100, 2);
  EXPECT_TRUE(Ink(Render(centred.Bytes(), 200, 100)).IsEmpty());
}

TEST(MetafilePlayer, TextTurnsWithItsEscapementAndKeepsToItsClipRectangle) {
  const auto glyphs = enginetest::TestGlyphEngine();
  TEmfBuilder turned(200, 200);
  // An escapement of 900 is 90 degrees counter-clockwise, which makes the text run upwards.
  turned.Add(82, Font(40, 900, u"DejaVu Sans")).Select(3).Add(22, {24});
  turned.Add(84, TextOut(100, 150, u"HHH"));
  const platform::TRect up = Ink(Render(turned.Bytes(), 200, 200, glyphs.get()));
  // Written upwards from (100, 150): tall and narrow, left of x = 100.
  EXPECT_GT(up.Height(), 2 * up.Width());
  EXPECT_LE(up.Right, 100);
  EXPECT_LE(up.Bottom, 150);

  TEmfBuilder clipped(200, 100);
  clipped.Add(82, Font(40, 0, u"DejaVu Sans")).Select(3).Add(25, {0xFF0000});
  // Option 0x4 clips to the rectangle and 0x2 fills it with the background colour. Four letters
  // from x = 10 would run well past 50, so a right edge of exactly 50 shows that the clip works.
  clipped.Add(84, TextOut(10, 10, u"HHHH", 0x4 | 0x2, {0, 0, 50, 100}));
  const TBitmap32 bitmap = Render(clipped.Bytes(), 200, 100, glyphs.get());
  EXPECT_EQ(Ink(bitmap).Right, 50);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clBlue32);  // the opaque background
}

// 40 px DejaVu Sans "HH" on the baseline at (10, 80), drawn in blue after the records.
TBitmap32 RenderHH(const std::vector<int32_t>& font, std::initializer_list<int32_t> bkMode = {1},
                   const std::u16string& text = u"HH") {
  const auto glyphs = enginetest::TestGlyphEngine();
  TEmfBuilder emf(200, 100);
  // The green background is set in both modes, so a transparent text that painted its cell by
  // mistake would show. Alignment 24 puts y = 80 on the baseline.
  emf.Add(82, font).Select(3).Add(22, {24}).Add(24, {0xFF0000}).Add(25, {0x00FF00});
  emf.Add(18, bkMode).Add(84, TextOut(10, 80, text));
  return Render(emf.Bytes(), 200, 100, glyphs.get());
}

// The rows of a column that are not white.
std::vector<int> InkRows(const TBitmap32& bitmap, int x) {
  // The rows come out in ascending order, so front() is the topmost inked row and back() the
  // lowest.
  std::vector<int> rows;
  for (int y = 0; y < bitmap.Height(); ++y)
    if (bitmap.Pixel(x, y) != platform::clWhite32) rows.push_back(y);
  return rows;
}

TEST(MetafilePlayer, UnderlineAndStrikeoutRunUnderAndThroughTheText) {
  // The undecorated text serves to find a column without letter ink. Whatever appears there in the
  // later renderings must be a line of the decoration.
  const TBitmap32 plain = RenderHH(Font(40, 0, u"DejaVu Sans"));
  const platform::TRect ink = Ink(plain);
  ASSERT_EQ(ink.Bottom, 80);
  // A column between the two letters holds no ink of its own.
  int gap = ink.Left + 5;
  while (gap < ink.Right && !InkRows(plain, gap).empty()) ++gap;
  ASSERT_LT(gap, ink.Right);

  const TBitmap32 underlined = RenderHH(Font(40, 0, u"DejaVu Sans", 0, kUnderline));
  const std::vector<int> under = InkRows(underlined, gap);
  ASSERT_FALSE(under.empty());
  EXPECT_GE(under.front(), 80);  // below the baseline
  EXPECT_LE(under.back(), 86);
  EXPECT_EQ(underlined.Pixel(gap, under.front() + (under.back() - under.front()) / 2),
            platform::clBlue32);
  // The letter's own ink starts a little right of x = 10, so a left edge of exactly 10 can only
  // come from the line.
  EXPECT_EQ(Ink(underlined).Left, 10);  // from the reference point

  const TBitmap32 struck = RenderHH(Font(40, 0, u"DejaVu Sans", 0, kStrikeOut));
  const std::vector<int> through = InkRows(struck, gap);
  ASSERT_FALSE(through.empty());
  EXPECT_GT(through.front(), 80 - 16);  // about a quarter em above the baseline
  EXPECT_LT(through.back(), 80 - 6);

  const TBitmap32 both = RenderHH(Font(40, 0, u"DejaVu Sans", 0, kUnderline | kStrikeOut));
  // The two lines do not overlap and the column has no other ink, so the numbers of rows must add
  // up.
  EXPECT_EQ(InkRows(both, gap).size(), under.size() + through.size());
}

TEST(MetafilePlayer, OpaqueBackgroundFillsTheTextCells) {
  const TColor32 green = platform::Color32(0, 255, 0);
  // Mode 2 is opaque and mode 1 transparent. (12, 50) lies in the cell but left of the first stem,
  // so the background shows through there.
  const TBitmap32 opaque = RenderHH(Font(40, 0, u"DejaVu Sans"), {2});
  // The cell spans the ascent above and the descent below the baseline, the run's advance wide.
  EXPECT_EQ(opaque.Pixel(12, 50), green);
  EXPECT_EQ(opaque.Pixel(12, 85), green);
  EXPECT_EQ(opaque.Pixel(5, 50), platform::clWhite32);
  EXPECT_EQ(opaque.Pixel(12, 98), platform::clWhite32);
  EXPECT_EQ(opaque.Pixel(72, 50), platform::clWhite32);  // past two advances of 30
  EXPECT_EQ(opaque.Pixel(15, 60), platform::clBlue32);   // the text over it
  EXPECT_EQ(RenderHH(Font(40, 0, u"DejaVu Sans"), {1}).Pixel(12, 50), platform::clWhite32);
}

TEST(MetafilePlayer, FontWidthStretchesTheGlyphs) {
  const platform::TRect plain = Ink(RenderHH(Font(30, 0, u"DejaVu Sans")));
  // Twice the face's average character width (about half an em).
  const platform::TRect wide = Ink(RenderHH(Font(30, 0, u"DejaVu Sans", 30)));
  // The width may be off by a tenth of the plain one, while height and baseline have to stay, as
  // the font is stretched in x alone.
  EXPECT_NEAR(wide.Width(), 2 * plain.Width(), 0.1 * plain.Width());
  EXPECT_NEAR(wide.Height(), plain.Height(), 1);
  EXPECT_EQ(wide.Bottom, plain.Bottom);
}

// --- placeable WMF records ---

// A 100 x 100 placeable metafile with a null pen in slot 0 and a blue brush in slot 1.
TWmfBuilder WmfPicture(uint16_t objects = 8) {
  TWmfBuilder wmf(100, 100, objects);
  // A WMF object record names no slot: the object takes the lowest free one. Creating the pen
  // first and the brush second fixes the slots 0 and 1, and the tests rely on their next object
  // landing in slot 2.
  wmf.Add(0x02FA, {5, 0, 0, 0, 0}).Add(0x012D, {0});
  // The colour takes two words with the low one first: 0 and 0xFF make 0x00FF0000, which is blue.
  wmf.Add(0x02FC, {0, 0, 0xFF, 0}).Add(0x012D, {1});
  return wmf;
}

// A region object of rectangles (left, top, right, bottom), one scan each.
std::vector<int16_t> Region(const std::vector<std::array<int16_t, 4>>& rects) {
  // The fixed part is 11 words, with the number of scans as the sixth. A scan is its count of x
  // values, top, bottom, the left and right pairs, and the count once more.
  std::vector<int16_t> words{0, 6, 0, 0, 0, static_cast<int16_t>(rects.size()), 2, 0, 0, 0, 0};
  for (const auto& [l, t, r, b] : rects) words.insert(words.end(), {2, t, b, l, r, 2});
  return words;
}

TEST(MetafilePlayer, WmfClipRectanglesAndRegions) {
  struct TProbe {
    int X, Y;
    bool Drawn;
  };
  struct TCase {
    const char* Name;
    std::vector<std::pair<uint16_t, std::vector<int16_t>>> Records;
    std::vector<TProbe> Probes;
  };
  // WMF rectangles are stored backwards as bottom, right, top, left, so {80, 80, 20, 20} spans 20
  // to 80. Regions land in slot 2 behind the pen and the brush. Slot 0 holds the pen, and
  // selecting it as a clip region has to lift the clip.
  const std::vector<TCase> cases = {
      {"intersect and exclude",
       {{0x0416, {80, 80, 20, 20}}, {0x0415, {60, 60, 40, 40}}},
       {{30, 30, true}, {10, 30, false}, {45, 45, false}}},
      {"two-rectangle region",
       {{0x06FF, Region({{0, 0, 50, 50}, {50, 50, 100, 100}})}, {0x012C, {2}}},
       {{25, 25, true}, {75, 75, true}, {75, 25, false}}},
      {"one-rectangle region selected as an object",
       {{0x06FF, Region({{10, 10, 30, 30}})}, {0x012D, {2}}},
       {{20, 20, true}, {40, 40, false}}},
      {"a slot without a region ends clipping",
       {{0x0416, {10, 10, 0, 0}}, {0x012C, {0}}},
       {{50, 50, true}}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TWmfBuilder wmf = WmfPicture();
    for (const auto& [function, words] : c.Records) wmf.Add(function, words);
    // The rectangle over the whole picture comes last and makes the clip visible: blue inside,
    // white outside.
    wmf.Add(0x041B, {100, 100, 0, 0});
    const TBitmap32 bitmap = Render(wmf.Bytes(), 100, 100);
    for (const TProbe& p : c.Probes)
      EXPECT_EQ(bitmap.Pixel(p.X, p.Y) == platform::clBlue32, p.Drawn) << p.X << "," << p.Y;
  }
}

// The WMF font record for DejaVu Sans of em 40 in the next free slot.
std::vector<int16_t> WmfFont(int16_t styles = 0) {
  // The sixth word holds italic in its low byte and underline in its high byte, so kUnderline fits
  // as it is. Strikeout belongs to the following word, and kStrikeOut would not fit in 16 bits.
  std::vector<int16_t> words{-40, 0, 0, 0, 400, styles, 0, 0, 0};
  // The length of 12 takes in the terminator after the 11 letters and fills whole 16-bit words.
  const std::vector<int16_t> name = TWmfBuilder::Words(std::string("DejaVu Sans\0", 12));
  words.insert(words.end(), name.begin(), name.end());
  return words;
}

TEST(MetafilePlayer, WmfTextDrawsLikeTheEnhancedRecords) {
  const auto glyphs = enginetest::TestGlyphEngine();
  // "\x80H" in Windows-1252 is the euro sign and H.
  TWmfBuilder wmf(200, 100);
  wmf.Add(0x02FB, WmfFont(kUnderline)).Add(0x012D, {0}).Add(0x012E, {24});
  wmf.Add(0x0209, {0, 0xFF}).Add(0x0102, {1});
  // The text record holds the length, the bytes, then y before x. The two bytes fill one word, so
  // no padding is needed.
  std::vector<int16_t> text{2};
  const std::vector<int16_t> bytes = TWmfBuilder::Words("\x80H");
  text.insert(text.end(), bytes.begin(), bytes.end());
  text.insert(text.end(), {80, 10});
  wmf.Add(0x0521, text);
  const platform::TRect fromWmf = Ink(Render(wmf.Bytes(), 200, 100, glyphs.get()));
  // The reference is the same text in UTF-16, which also checks that byte 0x80 is converted rather
  // than taken as a code point.
  const platform::TRect fromEmf =
      Ink(RenderHH(Font(40, 0, u"DejaVu Sans", 0, kUnderline), {1}, u"\u20ACH"));
  EXPECT_NEAR(fromWmf.Left, fromEmf.Left, 1);
  EXPECT_NEAR(fromWmf.Top, fromEmf.Top, 1);
  EXPECT_NEAR(fromWmf.Right, fromEmf.Right, 1);
  EXPECT_NEAR(fromWmf.Bottom, fromEmf.Bottom, 1);

  // ExtTextOut: an opaque, clipping rectangle in the background colour and advances of 40.
  TWmfBuilder ext(200, 100);
  ext.Add(0x02FB, WmfFont()).Add(0x012D, {0}).Add(0x012E, {24}).Add(0x0201, {0, 0xFF});
  // The order is y, x, count, options, rectangle (left, top, right, bottom), text and advances.
  // Three letters take two words, the second one padded with zero. Option 0x6 is both opaque and
  // clipped.
  ext.Add(0x0A32, {80, 10, 3, 0x6, 0, 0, 90, 100, 'H' | 'H' << 8, 'H', 40, 40, 40});
  const TBitmap32 bitmap = Render(ext.Bytes(), 200, 100, glyphs.get());
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clBlue32);
  EXPECT_EQ(Ink(bitmap).Right, 90);
  // The second H starts 40 units after the first; the third lies past the clip rectangle.
  int stem = 0;
  while (stem < 100 && bitmap.Pixel(stem, 60) == platform::clBlue32) ++stem;
  // stem is the first column that is not background, the left edge of the first H. With the font's
  // own advance of about 30 the second stem would cover stem + 31; at 40 that column is still
  // background and the stem shows at stem + 41.
  ASSERT_LT(stem, 20);
  EXPECT_NE(bitmap.Pixel(stem + 1, 60), platform::clBlue32);
  EXPECT_NE(bitmap.Pixel(stem + 41, 60), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(stem + 31, 60), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(stem + 81, 60), platform::clWhite32);
}

TEST(MetafilePlayer, WmfBitmapsAndBlocks) {
  const std::vector<int16_t> dib = TWmfBuilder::Words(InfoAndBits());
  const auto with = [&](std::vector<int16_t> words) {
    words.insert(words.end(), dib.begin(), dib.end());
    return words;
  };
  // The 32-bit raster operation is stored as two words, low half first: 0x0020 and 0x00CC make
  // 0x00CC0020.
  constexpr int16_t kCopyLo = 0x0020, kCopyHi = 0x00CC, kPatLo = 0x0021, kPatHi = 0x00F0;
  // StretchDIB over the left half, DIBStretchBlt over the right one; then the brush by a
  // DIBStretchBlt without a bitmap over the top left corner and DIBBitBlt at (60, 60).
  TWmfBuilder wmf = WmfPicture();
  // Sizes and positions come as height before width and y before x: 100, 50, 0, 0 is a target 50
  // wide and 100 high at (0, 0).
  wmf.Add(0x0F43, with({kCopyLo, kCopyHi, 0, 2, 2, 0, 0, 100, 50, 0, 0}));
  wmf.Add(0x0B41, with({kCopyLo, kCopyHi, 2, 2, 0, 0, 100, 50, 0, 50}));
  // It is played after the stretched bitmap and therefore covers its corner: (5, 5) turns from red
  // to blue while (12, 12) stays red.
  wmf.Add(0x0B41, {kPatLo, kPatHi, 0, 0, 0, 0, 0, 10, 10, 0, 0});
  // Height and width are 2 like the bitmap's, so the pixels are copied one to one: (60, 60) is
  // red, the top-left pixel, and (61, 61) white, the bottom-right one.
  wmf.Add(0x0940, with({kCopyLo, kCopyHi, 0, 0, 2, 2, 60, 60}));
  // SetDIBitsToDevice of all scans at (90, 90); of one scan only: nothing.
  wmf.Add(0x0D33, with({0, 2, 0, 0, 0, 2, 2, 90, 90}));
  // The second and third words are the number of scans and the first scan. As nothing is drawn for
  // a part of the scans, (0, 98) keeps the blue of the stretched bitmap.
  wmf.Add(0x0D33, with({0, 1, 1, 0, 0, 2, 2, 98, 0}));
  const TBitmap32 bitmap = Render(wmf.Bytes(), 100, 100);
  EXPECT_EQ(bitmap.Pixel(5, 5), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(12, 12), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(40, 20), platform::Color32(0, 255, 0));
  EXPECT_EQ(bitmap.Pixel(12, 80), platform::clBlue32);
  EXPECT_EQ(bitmap.Pixel(55, 5), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(95, 80), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(60, 60), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(61, 61), platform::clWhite32);
  EXPECT_EQ(bitmap.Pixel(90, 90), platform::clRed32);
  EXPECT_EQ(bitmap.Pixel(0, 98), platform::clBlue32);
}

TEST(MetafilePlayer, BadWmfTextClipAndBitmapRecordsRaise) {
  // The counts claim more than the words that follow, such as 9 characters with one word of text,
  // or a scan of 8 values with two words left. The last bitmap has 8 bits per pixel and no stated
  // number of colours, which means 256 entries or 1024 bytes, but 4 bytes follow its header.
  const std::vector<std::pair<const char*, std::pair<uint16_t, std::vector<int16_t>>>> cases = {
      {"text past the record", {0x0521, {9, 'H', 0, 0}}},
      {"ext text past the record", {0x0A32, {0, 0, 5, 0, 'H'}}},
      {"font without its styles", {0x02FB, {-40, 0, 0, 0, 400}}},
      {"region scan past the record", {0x06FF, {0, 6, 0, 0, 0, 1, 2, 0, 0, 0, 0, 8, 0, 1}}},
      {"region outside the table", {0x012C, {40}}},
      {"clip rectangle too short", {0x0416, {1, 2}}},
      {"bitmap header too short", {0x0F43, {0x20, 0xCC, 0, 2, 2, 0, 0, 10, 10, 0, 0, 40, 0}}},
      {"colour table past the bitmap",
       {0x0940, {0x20, 0xCC, 0, 0,  2, 2, 0, 0, 40, 0, 2, 0, 2, 0, 1,
                 8,    0,    0, 16, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0, 0}}},
  };
  for (const auto& [name, record] : cases) {
    SCOPED_TRACE(name);
    TWmfBuilder wmf = WmfPicture();
    wmf.Add(record.first, record.second);
    EXPECT_THROW(TMetafilePlayer(wmf.Bytes()).Play(10, 10, {}), EMetafileError);
  }
}

TEST(MetafilePlayer, WmfRegionsSelectedOverAndOverRaise) {
  // Two scans of 30000 rectangles each, selected until they pass the player's point cap.
  std::vector<int16_t> region{0, 6, 0, 0, 0, 2, 0, 0, 0, 0, 0};
  for (int16_t scan = 0; scan < 2; ++scan) {
    // The count is unsigned in the file, and 60000 does not fit in int16_t: 60000 - 65536 = -5536
    // has the same bits.
    region.insert(region.end(), {-5536, scan, static_cast<int16_t>(scan + 1)});  // 60000 values
    for (int16_t i = 0; i < 30000; ++i) region.insert(region.end(), {i, i});
    region.push_back(-5536);
  }
  TWmfBuilder wmf = WmfPicture();
  wmf.Add(0x06FF, region);
  // Each selection adds 2 * 30000 rectangles of 4 points, 240000 in all. The division rounds down,
  // so one selection more is sure to exceed kMaxPoints.
  const size_t times = TMetafilePlayer::kMaxPoints / (4 * 60000) + 1;
  for (size_t i = 0; i < times; ++i) wmf.Add(0x012C, {2});
  // Nothing is played here: the cap has to take effect while the constructor reads the records,
  // before the points pile up in memory.
  EXPECT_THROW(TMetafilePlayer{wmf.Bytes()}, EMetafileError);
}

}  // namespace
