// Raster operations of the transfer records, drawn onto pictures drawn by hand: each pixel is a
// letter (k black, w white, r red, g green, b blue, y yellow, c cyan, m magenta, . transparent).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "../emf_blt_writer.h"
#include "../emf_builder.h"
#include "engine/metafile/metafile_error.h"
#include "engine/metafile/metafile_player.h"
#include "platform/stretch_transfer.h"

namespace {

using engine::EMetafileError;
using engine::TMetafileDrawing;
using engine::TMetafilePlayer;
using enginetest::TBlt;
using enginetest::TDib;
using enginetest::TEmfBuilder;
using platform::TBitmap32;
using platform::TColor32;

using TArt = std::vector<std::string>;

// Maps a letter to a 0xAARRGGBB value. A letter outside the list, not just the dot, falls to the
// default and becomes fully transparent, so a typo in an art string shows up as a missing pixel.
TColor32 Colour(char letter) {
  switch (letter) {
    case 'k':
      return 0xFF000000;
    case 'w':
      return 0xFFFFFFFF;
    case 'r':
      return 0xFFFF0000;
    case 'g':
      return 0xFF00FF00;
    case 'b':
      return 0xFF0000FF;
    case 'y':
      return 0xFFFFFF00;
    case 'c':
      return 0xFF00FFFF;
    case 'm':
      return 0xFFFF00FF;
    default:
      return 0;
  }
}

// Gives rows of pixel values in the shape that enginetest::Dib24 takes, whereas Bitmap below makes
// the picture to draw on or compare with.
std::vector<std::vector<uint32_t>> Pixels(const TArt& art) {
  std::vector<std::vector<uint32_t>> rows;
  for (const std::string& line : art) {
    rows.emplace_back();
    for (char letter : line) rows.back().push_back(Colour(letter));
  }
  return rows;
}

// The first row sets the width, so the art needs at least one row, and no row may be shorter than
// the first or the loop reads past its end.
TBitmap32 Bitmap(const TArt& art) {
  TBitmap32 bitmap(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, Colour(art[y][x]));
  return bitmap;
}

// A picture of the art's size on a 1 pixel = 0.1 mm device, with a yellow brush selected.
TEmfBuilder Canvas(const TArt& art) {
  // One logical unit equals one art pixel, so the coordinates in the records can be read straight
  // off the letters.
  TEmfBuilder emf(static_cast<int>(art[0].size()), static_cast<int>(art.size()));
  // Brush colours hold red in the lowest byte, so 0x00FFFF is red plus green. The pattern
  // operations further down need this brush selected.
  emf.Brush(1, 0x00FFFF).Select(1);
  return emf;
}

// Plays at the size of the background, which keeps the scale at 1 when the canvas was made from
// art of the same size. The player ends with this function, so the drawing it returns has to stand
// on its own.
TMetafileDrawing Play(const TEmfBuilder& emf, const TArt& background) {
  const TMetafilePlayer player(emf.Bytes());
  return player.Play(static_cast<float>(background[0].size()),
                     static_cast<float>(background.size()), {});
}

// Each call starts from a fresh copy of the background, so one set of records can be tried on
// several destinations without one result leaking into the next.
TBitmap32 Render(const TEmfBuilder& emf, const TArt& background) {
  TBitmap32 bitmap = Bitmap(background);
  Play(emf, background).Draw(bitmap, 0, 0);
  return bitmap;
}

// Compares byte by byte, alpha included. A failed ASSERT leaves only this helper, at the first
// wrong pixel, and the calling test goes on to its next check.
void ExpectPictureOf(const TBitmap32& bitmap, const TBitmap32& expected, int tolerance) {
  ASSERT_EQ(bitmap.Width(), expected.Width());
  ASSERT_EQ(bitmap.Height(), expected.Height());
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x)
      for (int shift : {0, 8, 16, 24})
        ASSERT_LE(std::abs(int(bitmap.Pixel(x, y) >> shift & 0xFF) -
                           int(expected.Pixel(x, y) >> shift & 0xFF)),
                  tolerance)
            << "pixel " << x << "," << y << ": " << std::hex << bitmap.Pixel(x, y) << " for "
            << expected.Pixel(x, y);
}

// Every pixel as the art draws it, each channel within tolerance.
void ExpectPicture(const TBitmap32& bitmap, const TArt& expected, int tolerance = 0) {
  ExpectPictureOf(bitmap, Bitmap(expected), tolerance);
}

// The third byte from the right is the truth table of the operation, with the pattern as F0, the
// source as CC and the destination as AA. SRCINVERT is CC ^ AA = 66, MERGECOPY is F0 & CC = C0,
// and PATPAINT is F0 | 33 | AA = FB, where 33 is the inverted source.
constexpr uint32_t kSrcCopy = 0x00CC0020, kSrcPaint = 0x00EE0086, kSrcAnd = 0x008800C6,
                   kSrcInvert = 0x00660046, kSrcErase = 0x00440328, kNotSrcCopy = 0x00330008,
                   kNotSrcErase = 0x001100A6, kMergeCopy = 0x00C000CA, kMergePaint = 0x00BB0226,
                   kPatCopy = 0x00F00021, kPatPaint = 0x00FB0A09, kPatInvert = 0x005A0049,
                   kDstInvert = 0x00550009, kBlackness = 0x00000042, kWhiteness = 0x00FF0062;

// The destination and the source hold every pair of bits in each channel; the brush is yellow.
const TArt kDest = {"kkwwrb"};
// Columns pair up with kDest: the first four give black and white in all four combinations, the
// last two put green on red and magenta on blue, so an operation that mixes up channels is
// noticed.
const TArt kSource = {"kwkwgm"};

// WithSource is false for operations that read only the brush or the destination. Their records
// then carry no bitmap, and playing them must not ask for one.
struct TRopCase {
  const char* Name;
  uint32_t Rop;
  bool WithSource;
  TArt Expected;
};

// Worked through the fifth column, red below green: SRCERASE is source AND NOT destination, green
// & cyan = green; PATINVERT is brush XOR destination, yellow ^ red = green. All results are
// opaque: the operation works on the colour bits only, since XOR of two opaque alphas would give
// 0.
const std::vector<TRopCase> kRopCases = {
    {"SRCCOPY", kSrcCopy, true, {"kwkwgm"}},         {"SRCAND", kSrcAnd, true, {"kkkwkb"}},
    {"SRCPAINT", kSrcPaint, true, {"kwwwym"}},       {"SRCINVERT", kSrcInvert, true, {"kwwkyr"}},
    {"SRCERASE", kSrcErase, true, {"kwkkgr"}},       {"NOTSRCCOPY", kNotSrcCopy, true, {"wkwkmg"}},
    {"NOTSRCERASE", kNotSrcErase, true, {"wkkkbg"}}, {"MERGECOPY", kMergeCopy, true, {"kykygr"}},
    {"MERGEPAINT", kMergePaint, true, {"wkwwmc"}},   {"PATPAINT", kPatPaint, true, {"wywwww"}},
    {"PATCOPY", kPatCopy, false, {"yyyyyy"}},        {"PATINVERT", kPatInvert, false, {"yybbgw"}},
    {"DSTINVERT", kDstInvert, false, {"wwkkcy"}},    {"BLACKNESS", kBlackness, false, {"kkkkkk"}},
    {"WHITENESS", kWhiteness, false, {"wwwwww"}},
};

TEST(MetafileRasterOps, EachOperationOfEachTransferRecord) {
  // The same operation has to give the same pixels whichever record carries it.
  for (const uint32_t type : {76u, 77u, 78u, 81u}) {
    for (const TRopCase& c : kRopCases) {
      SCOPED_TRACE(std::string(c.Name) + " in record " + std::to_string(type));
      TBlt blt{type, 0, 0, 6, 1, c.Rop};
      if (c.WithSource) blt.Source = enginetest::Dib24(Pixels(kSource));
      // The source is as large as the destination, 6 by 1, so no scaling takes part in this test.
      blt.SrcCx = 6, blt.SrcCy = 1;
      TEmfBuilder emf = Canvas(kDest);
      emf.Add(type, blt.Values());
      ExpectPicture(Render(emf, kDest), c.Expected);
    }
  }
}

TEST(MetafileRasterOps, StretchedOperationsTakeTheNearestSourcePixel) {
  // Each source pixel covers a block of 2 by 2. The stretched source kkwwkkwwggmm XOR kkkkwwwwrrbb
  // gives kkwwwwkkyyrr. Colours blended between neighbours would fail, as the comparison allows no
  // tolerance.
  TBlt blt{77, 0, 0, 12, 2, kSrcInvert, enginetest::Dib24(Pixels(kSource))};
  blt.SrcCx = 6, blt.SrcCy = 1;
  const TArt dest = {"kkkkwwwwrrbb", "kkkkwwwwrrbb"};
  TEmfBuilder emf = Canvas(dest);
  emf.Add(77, blt.Values());
  ExpectPicture(Render(emf, dest), {"kkwwwwkkyyrr", "kkwwwwkkyyrr"});
}

TEST(MetafileRasterOps, OperationsOnTheDestinationKeepToTheClip) {
  TEmfBuilder emf = Canvas(kDest);
  // The right and bottom edges are exclusive, so only pixels 1 to 3 are inverted: k, w, w become
  // w, k, k. The clip must come before the transfer, because it acts on later records.
  emf.Add(30, {1, 0, 4, 1});  // IntersectClipRect
  emf.Add(76, TBlt{76, 0, 0, 6, 1, kDstInvert}.Values());
  ExpectPicture(Render(emf, kDest), {"kwkkrb"});
}

// --- a mask and its picture ---

const TArt kBackground = {"bbbb", "bbbb", "yyyy", "yyyy"};
// On this background a plain bit operation and a picture with alpha differ: only the latter can
// turn the icon's pixels opaque and leave the corners clear.
const TArt kTransparent = {"....", "....", "....", "...."};
const TArt kIconMask = {"wkkw", "kkkk", "kkkk", "wkkw"};   // white where the icon is not
const TArt kIconImage = {"krrk", "rggr", "rggr", "krrk"};  // black where the icon is not

// Puts the art one to one on the 4 by 4 square at the origin, so successive calls cover exactly
// the same rectangle, as a pair must.
TBlt IconBlt(uint32_t rop, const TArt& art) {
  return {76, 0, 0, 4, 4, rop, enginetest::Dib24(Pixels(art))};
}

// The same shape as kIconMask at one bit per pixel, with 1 for white and 0 for black.
TBlt MonoMaskBlt(uint32_t rop) {
  return {76, 0, 0, 4, 4, rop, enginetest::Mono({"1001", "0000", "0000", "1001"})};
}

struct TPairCase {
  const char* Name;
  std::vector<TBlt> Records;
};

// AND keeps the destination under white and clears it under black; the image then fills the
// cleared part and adds nothing where it is black. With the leading XOR, an icon pixel goes (blue
// ^ red) & black = black, then black ^ red = red, and a corner stays blue throughout. All four
// sequences thus end in the same picture.
TEST(MetafileRasterOps, MaskAndImagePairsBecomeOnePictureWithAlpha) {
  const std::vector<TPairCase> cases = {
      {"AND mask, OR image", {IconBlt(kSrcAnd, kIconMask), IconBlt(kSrcPaint, kIconImage)}},
      {"monochrome AND mask, OR image", {MonoMaskBlt(kSrcAnd), IconBlt(kSrcPaint, kIconImage)}},
      {"AND mask, XOR image", {IconBlt(kSrcAnd, kIconMask), IconBlt(kSrcInvert, kIconImage)}},
      {"XOR image, AND mask, XOR image",
       {IconBlt(kSrcInvert, kIconImage), IconBlt(kSrcAnd, kIconMask),
        IconBlt(kSrcInvert, kIconImage)}},
  };
  for (const TPairCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TEmfBuilder emf = Canvas(kBackground);
    for (const TBlt& blt : c.Records) emf.Add(blt.Type, blt.Values());
    ExpectPicture(Render(emf, kBackground), {"brrb", "rggr", "rggr", "yrry"});
    // The inner pixels must come out opaque and the corners with alpha 0, which shows that the
    // mask has become the alpha channel.
    ExpectPicture(Render(emf, kTransparent), {".rr.", "rggr", "rggr", ".rr."});
    const TMetafileDrawing drawing = Play(emf, kBackground);
    // The two or three records have to merge into a single op that holds an image and no raster
    // operation left to run.
    ASSERT_EQ(drawing.Ops().size(), 1u);
    EXPECT_TRUE(drawing.Ops()[0].Image);
    EXPECT_FALSE(drawing.Ops()[0].Raster);
  }
}

// LibreOffice's soft transparency: a grey mask ORed on, then the picture ANDed on, both by
// StretchDIBits onto one rectangle. The mask's eight levels of grey from black to white are the
// picture's alpha: dark green (0, 100, 0) over white comes out as LibreOffice draws this pair
// (its render of the same records, within 1), on the target and through the shape's layer.
TEST(MetafileRasterOps, AGradedMaskAndItsPictureDrawAsThePictureWithTheMaskAsAlpha) {
  constexpr int kStep = 40, kSteps = 8, kHeight = 30;
  std::vector<std::vector<uint8_t>> mask(kHeight, std::vector<uint8_t>(kStep * kSteps));
  // Dividing by kStep first makes flat bands: x = 50 gives 50 / 40 = 1, then 1 * 255 / 7 = 36.
  // Multiplying first would give a smooth ramp and leave no even area to sample.
  for (auto& row : mask)
    for (size_t x = 0; x < row.size(); ++x) row[x] = uint8_t(x / kStep * 255 / (kSteps - 1));
  const std::vector<std::vector<uint32_t>> green(kHeight,
                                                 std::vector<uint32_t>(kStep * kSteps, 0x006400));
  TEmfBuilder emf(kStep * kSteps, kHeight);
  // The mask has to be added before the picture, since the order of the two operations is part of
  // what marks the pair.
  for (const auto& [rop, dib] : {std::pair{kSrcPaint, enginetest::LibreOfficeMask(mask)},
                                 std::pair{kSrcAnd, enginetest::Dib24(green)}}) {
    TBlt blt{81, 0, 0, kStep * kSteps, kHeight, rop, dib};
    blt.SrcCx = kStep * kSteps, blt.SrcCy = kHeight;
    emf.Add(81, blt.Values());
  }
  const TMetafilePlayer player(emf.Bytes());
  TBitmap32 bitmap(kStep * kSteps, kHeight);
  bitmap.Clear(platform::clWhite32);
  const TMetafileDrawing drawing = player.Play(kStep * kSteps, kHeight, {});
  // Run bit by bit on white, the OR would leave white and the AND would then give flat green
  // everywhere. The graded result below depends on both records having become one image.
  ASSERT_EQ(drawing.Ops().size(), 1u);
  EXPECT_TRUE(drawing.Ops()[0].Image);
  drawing.Draw(bitmap, 0, 0);
  // As the shape draws it: into a transparent layer, the layer onto the page.
  TBitmap32 layer(kStep * kSteps, kHeight), page(kStep * kSteps, kHeight);
  // The layer starts empty and has to collect the picture's alpha along with its colour, or the
  // later blend onto the page would not match drawing directly on white.
  layer.Clear(0);
  layer.SetCombineMode(platform::cmMerge);
  drawing.Draw(layer, 0, 0);
  page.Clear(platform::clWhite32);
  platform::BlockTransfer(page, 0, 0, page.BoundsRect(), layer, layer.BoundsRect(),
                          platform::dmBlend);
  // Red and green for each step; blue must equal red. Step 4 has alpha 4 * 255 / 7 = 145, so red
  // is 255 - 145 = 110 and green is 255 - 155 * 145 / 255, about 167.
  const std::array<int, 2> kLibreOffice[kSteps] = {{255, 255}, {219, 233}, {183, 211}, {146, 189},
                                                   {110, 167}, {73, 144},  {37, 122},  {0, 100}};
  for (int step = 0; step < kSteps; ++step) {
    // Samples the middle of each band, away from the borders where neighbouring steps could blend.
    const TColor32 pixel = bitmap.Pixel(step * kStep + kStep / 2, kHeight / 2);
    EXPECT_EQ(page.Pixel(step * kStep + kStep / 2, kHeight / 2), pixel) << step << " via a layer";
    EXPECT_NEAR(platform::RedComponent(pixel), kLibreOffice[step][0], 1) << "step " << step;
    EXPECT_NEAR(platform::GreenComponent(pixel), kLibreOffice[step][1], 1) << "step " << step;
    EXPECT_EQ(platform::BlueComponent(pixel), platform::RedComponent(pixel)) << "step " << step;
  }
}

TEST(MetafileRasterOps, AStretchedPairKeepsItsColourToTheEdges) {
  TEmfBuilder emf = Canvas({"wwww"});
  for (const TArt& art : {kIconMask, TArt{"krrk", "rrrr", "rrrr", "krrk"}}) {
    TBlt blt{
        77, 0, 0, 12, 12, art == kIconMask ? kSrcAnd : kSrcPaint, enginetest::Dib24(Pixels(art))};
    blt.SrcCx = 4, blt.SrcCy = 4;
    emf.Add(77, blt.Values());
  }
  const TMetafilePlayer player(emf.Bytes());
  TBitmap32 bitmap(12, 12);
  bitmap.Clear(platform::clWhite32);
  player.Play(12, 12, {}).Draw(bitmap, 0, 0);
  // Red fading into white, never darker.
  int edge = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x) {
      // Red over white keeps the red channel at 255 at any alpha and lowers green and blue
      // equally. If the black stored in the image's corners were mixed into the colour, red would
      // drop below 255 here.
      const TColor32 pixel = bitmap.Pixel(x, y);
      const uint8_t green = platform::GreenComponent(pixel);
      // Counts partly covered pixels. Without at least one, the colour checks would pass on a hard
      // edge and say nothing about fading.
      edge += green != 0 && green != 255 ? 1 : 0;
      ASSERT_EQ(platform::RedComponent(pixel), 255) << x << "," << y;
      ASSERT_EQ(platform::BlueComponent(pixel), green) << x << "," << y;
    }
  EXPECT_GT(edge, 0) << "the corners fade out";
}

TEST(MetafileRasterOps, OperationsThatNeedTheDestinationStayOperations) {
  TEmfBuilder emf = Canvas(kBackground);
  // A lone XOR has no mask to turn into alpha: red on blue gives magenta but red on yellow gives
  // green, so the result can't be stored as fixed colours.
  emf.Add(76, IconBlt(kSrcInvert, kIconImage).Values());
  const TMetafileDrawing drawing = Play(emf, kBackground);
  ASSERT_EQ(drawing.Ops().size(), 1u);
  EXPECT_TRUE(drawing.Ops()[0].Raster);
  ExpectPicture(Render(emf, kBackground), {"bmmb", "mccm", "grrg", "yggy"});
  // Where the result depends on the destination, the destination's alpha stays.
  const TBitmap32 onTransparent = Render(emf, kTransparent);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(platform::AlphaComponent(onTransparent.Pixel(x, y)), 0);
}

TEST(MetafileRasterOps, ADrawingBetweenTwoOperationsEndsTheirPair) {
  TEmfBuilder emf = Canvas(kBackground);
  emf.Add(76, IconBlt(kSrcAnd, kIconMask).Values());
  // This touches the destination between mask and image, so merging the two across it would change
  // the order of drawing.
  emf.Add(43, {3, 0, 4, 1});  // Rectangle in the yellow brush
  emf.Add(76, IconBlt(kSrcPaint, kIconImage).Values());
  size_t pictures = 0, operations = 0;
  const TMetafileDrawing drawing = Play(emf, kBackground);
  // Counts by kind instead of checking the number of ops, because the rectangle adds drawing of
  // its own. An AND with a black and white mask only blackens or keeps, which a picture with alpha
  // can express; ORing colours still needs the destination.
  for (const engine::TMetafileOp& op : drawing.Ops()) {
    pictures += op.Image ? 1 : 0;
    operations += op.Raster ? 1 : 0;
  }
  EXPECT_EQ(pictures, 1u);
  EXPECT_EQ(operations, 1u);
}

// --- MaskBlt, AlphaBlend, TransparentBlt ---

TEST(MetafileRasterOps, MaskBltTakesTheForegroundOperationForMaskBitsOfOne) {
  const TArt dest = {"bbbb", "bbbb"};
  // The top byte AA is the operation for mask bits of 0 and leaves the destination alone; CC0020
  // is the copy for bits of 1. With mask 1010 over rrgg on blue the first row becomes r, b, g, b.
  TBlt blt{78, 0, 0, 4, 2, 0xAACC0020u, enginetest::Dib24(Pixels({"rrgg", "rrgg"}))};
  blt.Mask = enginetest::Mono({"1010", "0101"});
  TEmfBuilder emf = Canvas(dest);
  emf.Add(78, blt.Values());
  ExpectPicture(Render(emf, dest), {"rbgb", "brbg"});
  // Pixels under mask bits of 0 must keep even their alpha of 0.
  ExpectPicture(Render(emf, {"....", "...."}), {"r.g.", ".r.g"});

  // Without a mask it is a plain transfer with the foreground operation.
  TBlt plain{78, 0, 0, 4, 2, kSrcInvert, enginetest::Dib24(Pixels({"rrgg", "rrgg"}))};
  TEmfBuilder unmasked = Canvas(dest);
  unmasked.Add(78, plain.Values());
  ExpectPicture(Render(unmasked, dest), {"mmcc", "mmcc"});
}

// For expected colours that have no letter, such as half blends.
TBitmap32 Row(const std::vector<TColor32>& pixels) {
  TBitmap32 bitmap(static_cast<int>(pixels.size()), 1);
  for (size_t x = 0; x < pixels.size(); ++x) bitmap.SetPixel(static_cast<int>(x), 0, pixels[x]);
  return bitmap;
}

TEST(MetafileRasterOps, AlphaBlendWithConstantAndSourceAlpha) {
  // These values take the place of the raster operation in the record: the constant alpha sits in
  // the third byte from the right, and the top byte says whether the source's own alpha counts.
  constexpr uint32_t kSourceAlpha = 0x01000000, kConstant255 = 0x00FF0000,
                     kConstant128 = 0x00800000;
  struct TCase {
    const char* Name;
    uint32_t Blend;
    TDib Source;
    TBitmap32 Expected;
  };
  // Premultiplied: opaque red, nothing, blue at half.
  const TDib premultiplied = enginetest::Dib32({{0xFFFF0000, 0x00000000, 0x80000080}});
  // Half blue over white leaves 127 of the white in each channel and adds its stored 128 to blue,
  // giving 255. Multiplying by alpha a second time would give only about 191. With constant alpha
  // 128 on top, its alpha falls to 64, so red and green are 255 - 64 = 191.
  const std::vector<TCase> cases = {
      {"source alpha", kSourceAlpha | kConstant255, premultiplied,
       Row({0xFFFF0000, 0xFFFFFFFF, platform::Color32(127, 127, 255)})},
      {"source alpha at half", kSourceAlpha | kConstant128, premultiplied,
       Row({platform::Color32(255, 127, 127), 0xFFFFFFFF, platform::Color32(191, 191, 255)})},
      {"constant alpha", kConstant128, enginetest::Dib24(Pixels({"rgk"})),
       Row({platform::Color32(255, 127, 127), platform::Color32(127, 255, 127),
            platform::Color32(127, 127, 127)})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBlt blt{114, 0, 0, 3, 1, c.Blend, c.Source};
    blt.SrcCx = 3, blt.SrcCy = 1;
    TEmfBuilder emf = Canvas({"www"});
    emf.Add(114, blt.Values());
    // One level of tolerance covers the rounding of the products with alpha.
    ExpectPictureOf(Render(emf, {"www"}), c.Expected, 1);
  }
}

TEST(MetafileRasterOps, TransparentBltLeavesOutItsColour) {
  // The value in the operation's place is here the colour to skip, magenta. The two middle pixels
  // therefore show whatever the destination had, blue or nothing.
  TBlt blt{116, 0, 0, 4, 1, 0xFF00FF, enginetest::Dib24(Pixels({"rmmg"}))};
  blt.SrcCx = 4, blt.SrcCy = 1;
  TEmfBuilder emf = Canvas({"bbbb"});
  emf.Add(116, blt.Values());
  ExpectPicture(Render(emf, {"bbbb"}), {"rbbg"});
  ExpectPicture(Render(emf, {"...."}), {"r..g"});
}

TEST(MetafileRasterOps, BadMasksRaise) {
  TBlt colourMask{78, 0, 0, 4, 2, 0xAACC0020u, enginetest::Dib24(Pixels({"rrgg", "rrgg"}))};
  colourMask.Mask = enginetest::Dib24(Pixels({"kwkw", "wkwk"}));
  // Starts as a copy, so apart from the mask the two transfers are equal.
  TBlt shortMask = colourMask;
  shortMask.Mask = enginetest::Mono({"1010", "0101"});
  // Bitmap rows are padded to 4 bytes, so two rows need 8; with 4 the second row is not there.
  shortMask.Mask->Bits.resize(4);
  for (const TBlt& blt : {colourMask, shortMask}) {
    TEmfBuilder emf = Canvas({"bbbb", "bbbb"});
    emf.Add(78, blt.Values());
    // The error may come from reading the bytes or from playing them; both are inside the checked
    // expression.
    EXPECT_THROW(TMetafilePlayer(emf.Bytes()).Play(4, 2, {}), EMetafileError);
  }
}

}  // namespace
