/*
 * Checks picture handling, from bitmap transforms and size arithmetic up to loading, exporting and
 * colour conversion of real files. Geometry and text cases compare against fixed numbers. File
 * tests write pictures into a temporary directory, run the code on them and read sizes, pixels or
 * leading bytes back. The colour tests build ICC profiles in memory, embed them through libpng or
 * libjpeg, and take expected colours from Little CMS, with a tolerance wherever a JPEG re-encode
 * lies in between.
 */
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <lcms2.h>
#include <png.h>

#include <array>
#include <cmath>
#include <cstdio>

#include "../picture_fixtures.h"
#include "foundation/images/image_files.h"
#include "foundation/images/image_wrapper.h"
#include "foundation/util/util.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;
using platform::TBitmap32;
using platform::TPoint;
using testsupport::ReadFileBytes;
using testsupport::TempDir;

// A 3 x 2 bitmap with a distinct colour per pixel: 0xFF000000 + 10 * y + x.
TBitmap32 Numbered(int width, int height) {
  TBitmap32 bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, 0xFF000000u + uint32_t(10 * y + x));
  return bitmap;
}

// Drops alpha, so a pixel of Numbered compares as plain 10 * y + x.
uint32_t At(const TBitmap32& bitmap, int x, int y) { return bitmap.Pixel(x, y) & 0xFFFFFF; }

// Palette PNG (index 1 transparent) of 4 x 3 whose last row is all index 1.
void WritePalettePng(const fs::path& fileName) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 4;
  image.height = 3;
  image.format = PNG_FORMAT_RGBA_COLORMAP;
  image.colormap_entries = 2;
  // Two R, G, B, A entries: index 0 is opaque red, index 1 is blue with alpha 0.
  const uint8_t colormap[8] = {255, 0, 0, 255, 0, 0, 255, 0};
  const uint8_t pixels[12] = {0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
  // The stride is 4 because a pixel is one index byte. A failed ASSERT leaves only this helper,
  // and the calling test goes on.
  ASSERT_TRUE(png_image_write_to_file(&image, fileName.c_str(), 0, pixels, 4, colormap));
}

TEST(UtilTransforms, QuarterTurnsAndFlips) {
  TBitmap32 bitmap = Numbered(3, 2);
  TUtil::RotateQuarterTurns(bitmap, 1);
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 3);
  EXPECT_EQ(At(bitmap, 1, 0), 0u);   // the source's top-left is now top-right
  EXPECT_EQ(At(bitmap, 0, 0), 10u);  // its bottom-left is now top-left
  // One turn plus three make a full circle, so the source is back and its bottom-right pixel reads
  // 10 * 1 + 2 = 12.
  TUtil::RotateQuarterTurns(bitmap, 3);
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(At(bitmap, 2, 1), 12u);
  TUtil::RotateQuarterTurns(bitmap, 2);
  EXPECT_EQ(At(bitmap, 0, 0), 12u);
  // Taken modulo 4, seven turns would bring 10 to the top-left. That 12 stays there shows that
  // this count leaves the bitmap alone.
  TUtil::RotateQuarterTurns(bitmap, 7);
  EXPECT_EQ(At(bitmap, 0, 0), 12u);
  TUtil::FlipHorizontal(bitmap);
  EXPECT_EQ(At(bitmap, 0, 0), 10u);
  TUtil::FlipVertical(bitmap);
  EXPECT_EQ(At(bitmap, 0, 0), 0u);
}

TEST(UtilTransforms, PixelsOutsideTheClipReadAsOuterColour) {
  TBitmap32 bitmap = Numbered(3, 2);
  bitmap.SetClipRect({0, 0, 2, 2});
  bitmap.SetOuterColor(0xFFABCDEFu);
  TUtil::FlipHorizontal(bitmap);
  // The clip keeps x = 0 and 1, so the source's x = 2 reads as the outer colour and the flip
  // carries it to x = 0. Source pixel 0 lands at x = 2.
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFFABCDEFu);
  EXPECT_EQ(At(bitmap, 2, 0), 0u);
}

TEST(UtilGeometry, RotatePointUsesItsConstantAndRounding) {
  struct RotateCase {
    TPoint From;
    double Angle;
    TPoint To;
  };
  // An exact quarter turn of {10000, 0} would give X = 0. The expected 1 pins the small residue
  // left by the function's constant and rounding, which no longer shows at a distance of 100.
  for (const RotateCase c :
       {RotateCase{{10000, 0}, 90, {1, 10000}}, RotateCase{{100, 0}, 90, {0, 100}},
        RotateCase{{5, 7}, 0, {5, 7}}, RotateCase{{100, 0}, 180, {-100, 0}}}) {
    TPoint rotated;
    RotatePoint(c.From, rotated, c.Angle);
    EXPECT_EQ(rotated, c.To) << c.From.X << "," << c.From.Y << " by " << c.Angle;
  }
}

TEST(UtilGeometry, CoverAndContain) {
  struct SizeCase {
    int BoxW, BoxH, W, H;
    TPoint Cover, Contain;
  };
  // Cover uses the larger of the two scales and contain the smaller. For 800 x 400 in a 400 x 300
  // box the scales are 0.5 and 0.75, giving 600 x 300 and 400 x 200. A zero side in the box or the
  // picture gives {0, 0} instead of a division by zero.
  for (const SizeCase c :
       {SizeCase{400, 300, 300, 300, {400, 400}, {300, 300}},
        SizeCase{400, 300, 800, 400, {600, 300}, {400, 200}},
        SizeCase{300, 400, 400, 800, {300, 600}, {200, 400}},
        SizeCase{300, 300, 200, 100, {600, 300}, {300, 150}},
        SizeCase{300, 300, 100, 200, {300, 600}, {150, 300}},
        SizeCase{0, 300, 100, 200, {0, 0}, {0, 0}}, SizeCase{300, 300, 0, 200, {0, 0}, {0, 0}}}) {
    TPoint cover;
    TUtil::CoverSize(c.BoxW, c.BoxH, {c.W, c.H}, cover);
    EXPECT_EQ(cover, c.Cover) << c.BoxW << "x" << c.BoxH << " " << c.W << "x" << c.H;
    TPoint contain;
    TUtil::ContainSize(c.BoxW, c.BoxH, c.W, c.H, contain.X, contain.Y);
    EXPECT_EQ(contain, c.Contain) << c.BoxW << "x" << c.BoxH << " " << c.W << "x" << c.H;
  }
}

TEST(UtilTexts, PositionsAnglesAndGuids) {
  EXPECT_EQ(TUtil::StrToPosition("bottomleft"), 1);
  // Names are matched with case, and one that is not recognised gives 0.
  EXPECT_EQ(TUtil::StrToPosition("BottomLeft"), 0);
  EXPECT_EQ(TUtil::StrToPosition("bottomcenter"), 3);
  EXPECT_EQ(TUtil::PositionToStr(2), "bottomright");
  EXPECT_EQ(TUtil::PositionToStr(4), "?");
  std::string text = "keep";
  // An angle code out of range leaves the caller's text as it was.
  TUtil::RateAngleToStr(5, text);
  EXPECT_EQ(text, "keep");
  TUtil::RateAngleToStr(3, text);
  EXPECT_EQ(text, "3");
  EXPECT_EQ(TUtil::StrToRateAngle("2"), 2);
  try {
    TUtil::StrToRateAngle("4");
    // Reached only if the call above did not throw.
    FAIL();
  } catch (const EUtilError& error) {
    EXPECT_STREQ(error.what(), "Error en \"strToRateAngle\"=>Imposible realizar la conversion");
  }
  const std::string guid = TUtil::NewGuidString();
  // 36 characters of hyphenated GUID plus two braces.
  EXPECT_EQ(guid.size(), 38u);
  EXPECT_EQ(guid.front(), '{');
  EXPECT_NE(guid, TUtil::NewGuidString());
}

TEST(UtilPictures, ScreenBitmapsAreAtMost600) {
  TempDir dir;
  struct ScreenCase {
    int W, H;
    float DecodedW, DecodedH;
    int ScreenW, ScreenH;
  };
  // The float pair is the size as decoded, before the reduction for the screen. The 6000 x 5500
  // photo is decoded at half size, 3000 x 2750, then scaled by 600 / 3000 to 600 x 550. The 6000 x
  // 4000 one is still decoded whole, so width alone does not decide.
  for (const ScreenCase c :
       {ScreenCase{599, 599, 599, 599, 599, 599}, ScreenCase{600, 300, 600, 300, 600, 300},
        ScreenCase{1200, 600, 1200, 600, 600, 300}, ScreenCase{6000, 4000, 6000, 4000, 600, 400},
        ScreenCase{6000, 5500, 3000, 2750, 600, 550}}) {
    const fs::path photo = dir / "p.jpg";
    testpictures::WriteJpeg(photo, c.W, c.H);
    float width = 0, height = 0;
    const auto screen = TUtil::LoadBitmapForScreen(photo, width, height);
    EXPECT_EQ(width, c.DecodedW) << c.W << "x" << c.H;
    EXPECT_EQ(height, c.DecodedH);
    EXPECT_EQ(screen->Width(), c.ScreenW);
    EXPECT_EQ(screen->Height(), c.ScreenH);
  }
  float width = 0, height = 0;
  EXPECT_THROW(TUtil::LoadBitmapForScreen(dir / "missing.jpg", width, height), EUtilError);
}

TEST(UtilPictures, PaletteTransparencyReachesTheLastRow) {
  TempDir dir;
  WritePalettePng(dir / "p.png");
  TBitmap32 bitmap;
  bool transparent = false;
  TUtil::LoadPngWithAlpha(bitmap, dir / "p.png", transparent);
  EXPECT_TRUE(transparent);
  // The top byte is alpha. In row 0 only x = 1 uses the transparent palette entry.
  EXPECT_EQ(bitmap.Pixel(0, 0) >> 24, 0xFFu);
  EXPECT_EQ(bitmap.Pixel(1, 0) >> 24, 0u);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(bitmap.Pixel(x, 2) >> 24, 0u) << x;
}

TEST(UtilPictures, ShrinkNeverEnlarges) {
  const auto shrunk = ShrinkShortSideTo500(testpictures::Filled(1000, 2001, 0xFF000000u));
  EXPECT_EQ(shrunk->Width(), 500);
  EXPECT_EQ(shrunk->Height(), 1000);  // 1000.5 rounds to even
  // The short side, 300, is already below 500, so the size is kept.
  const auto small = ShrinkShortSideTo500(testpictures::Filled(400, 300, 0xFF000000u));
  EXPECT_EQ(small->Width(), 400);
  EXPECT_EQ(small->Height(), 300);
}

TEST(UtilPictures, ExportImageFileByTarget) {
  TempDir dir;
  testpictures::WriteJpeg(dir / "src.jpg", 1200, 800);
  float width = 0, height = 0;
  TUtil::ExportImageFile(dir / "src.jpg", dir / "copy.png", false, width, height);
  // The size handed back is the source's, while the PNG written is reduced to 600 x 400.
  EXPECT_EQ(width, 1200);
  int w = 0, h = 0;
  GetImageFileSize(dir / "copy.png", w, h);
  EXPECT_EQ(w, 600);
  EXPECT_EQ(h, 400);
  // With true, the target's extension is replaced and a JPEG is written beside the requested name.
  // With false, as below, a .tif target really becomes a TIFF, whose little-endian signature
  // starts with "II*".
  TUtil::ExportImageFile(dir / "src.jpg", dir / "copy.tif", true, width, height);
  EXPECT_TRUE(fs::exists(dir / "copy.jpg"));
  EXPECT_FALSE(fs::exists(dir / "copy.tif"));
  TUtil::ExportImageFile(dir / "src.jpg", dir / "other.tif", false, width, height);
  EXPECT_TRUE(ReadFileBytes(dir / "other.tif").starts_with("II*"));
  TUtil::SaveAsJpeg95(dir / "src.jpg", dir / "again.jpg");
  // Unlike the PNG export above, this keeps the full 1200 pixels of width.
  GetImageFileSize(dir / "again.jpg", w, h);
  EXPECT_EQ(w, 1200);
}

// An RGB profile with Adobe RGB (1998) primaries and gamma 2.2: a wide-gamut working space.
std::vector<uint8_t> WideGamutProfile() {
  const cmsCIExyY white{0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
  // The three channels share one curve, so it is freed once.
  cmsToneCurve* curves[3] = {gamma, gamma, gamma};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsUInt32Number size = 0;
  // With no buffer this call only reports the size needed; the second one fills the bytes.
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  cmsFreeToneCurve(gamma);
  return bytes;
}

// Little CMS's own answer for one wide-gamut colour in sRGB (B, G, R, A bytes).
uint32_t InSrgb(const std::vector<uint8_t>& profile, uint32_t bgra) {
  cmsHPROFILE input = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform =
      cmsCreateTransform(input, TYPE_BGRA_8, srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
  uint32_t out = 0;
  // On a little-endian machine a 0xAARRGGBB word lies in memory as B, G, R, A, so one uint32_t
  // serves as one pixel.
  cmsDoTransform(transform, &bgra, &out, 1);
  cmsDeleteTransform(transform);
  cmsCloseProfile(srgb);
  cmsCloseProfile(input);
  // Without a flag to copy alpha, the transform leaves that byte of out at 0, so it is set to
  // opaque here.
  return out | 0xFF000000u;
}

// Writes a square of one colour with the profile attached. The numbers are stored unconverted,
// because converting them is the job of the code being tested.
void WritePngWithProfile(const fs::path& file, int side, uint32_t bgra,
                         const std::vector<uint8_t>& profile) {
  FILE* out = std::fopen(file.c_str(), "wb");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, out);
  png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_iCCP(png, info, "wide", PNG_COMPRESSION_TYPE_BASE, profile.data(),
               png_uint_32(profile.size()));
  png_write_info(png, info);
  // PNG rows want R, G, B order: 0xFF30C040 becomes 48, 192, 64.
  const uint8_t rgb[3] = {uint8_t(bgra >> 16), uint8_t(bgra >> 8), uint8_t(bgra)};
  std::vector<uint8_t> row;
  for (int x = 0; x < side; ++x) row.insert(row.end(), rgb, rgb + 3);
  for (int y = 0; y < side; ++y) png_write_row(png, row.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  std::fclose(out);
}

// Gives the largest difference over the three colour channels and ignores alpha. For 0x30C040 and
// 0x20C044 the differences are 16, 0 and 4, so the result is 16.
int MaxChannelDistance(uint32_t a, uint32_t b) {
  int most = 0;
  for (int shift : {0, 8, 16})
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

TEST(UtilImages, SaveAsJpeg95TakesAWideGamutPictureIntoSrgb) {
  TempDir dir;
  const std::vector<uint8_t> profile = WideGamutProfile();
  const uint32_t stored = 0xFF30C040u;  // R 48, G 192, B 64 in the wide space
  const uint32_t expected = InSrgb(profile, stored);
  // If the profile hardly changed the colour, the last check would pass even with the profile
  // ignored.
  ASSERT_GT(MaxChannelDistance(stored, expected), 30) << "the colour must move";
  WritePngWithProfile(dir / "wide.png", 16, stored, profile);
  TUtil::SaveAsJpeg95(dir / "wide.png", dir / "wide.jpg");
  TBitmap32 back;
  // Loaded without colour management, so the numbers in the JPEG must be sRGB already. The
  // tolerance of 4 below is for JPEG loss.
  LoadFileToBitmap32(dir / "wide.jpg", back, false);
  EXPECT_LE(MaxChannelDistance(back.Pixel(8, 8), expected), 4);
}

// --- CMYK photos with a profile ---

// A printing model with strong dot gain (each ink covers ink^0.6 of the paper) and a cyan that
// also takes some green: far from the naive C, M, Y, K to RGB product.
cmsInt32Number SampleInkModel(const cmsUInt16Number in[], cmsUInt16Number out[], void* toLab) {
  // Little CMS calls this once for each grid node, with inks from 0 to 65535. Half an ink covers
  // 0.5^0.6, about 0.66 of the paper.
  std::array<double, 4> ink{};
  for (size_t i = 0; i < 4; ++i) ink[i] = std::pow(in[i] / 65535.0, 0.6);
  // Black dims the three channels alike. Full cyan with no other ink leaves green at 1 - 0.3 =
  // 0.7.
  const double paper = 1 - ink[3];
  const double rgb[3] = {(1 - ink[0]) * paper, (1 - ink[1]) * (1 - 0.3 * ink[0]) * paper,
                         (1 - ink[2]) * paper};
  cmsDoTransform(toLab, rgb, out, 1);
  // A zero return would stop the sampling.
  return TRUE;
}

// A CMYK output profile whose A2B0 table holds the model above on a 9-point grid.
std::vector<uint8_t> CmykProfile() {
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
  cmsHTRANSFORM toLab =
      cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_16, INTENT_RELATIVE_COLORIMETRIC, 0);
  // Nine nodes on each of four ink axes make 6561 nodes, each holding three Lab values.
  cmsStage* grid = cmsStageAllocCLut16bit(nullptr, 9, 4, 3, nullptr);
  cmsStageSampleCLut16bit(grid, SampleInkModel, toLab, 0);
  cmsPipeline* table = cmsPipelineAlloc(nullptr, 4, 3);
  // The table form a profile stores needs curves on both sides of the grid.
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 4, nullptr));
  // Stages run in the order they are inserted. The pipeline owns them from then on, so
  // cmsPipelineFree releases the grid as well.
  cmsPipelineInsertStage(table, cmsAT_END, grid);
  cmsPipelineInsertStage(table, cmsAT_END, cmsStageAllocToneCurves(nullptr, 3, nullptr));
  cmsHPROFILE profile = cmsCreateProfilePlaceholder(nullptr);
  // A placeholder profile starts empty, so the version, class and colour spaces have to be set by
  // hand. The connection space must be Lab, since that is what the grid holds.
  cmsSetProfileVersion(profile, 4.3);
  cmsSetDeviceClass(profile, cmsSigOutputClass);
  cmsSetColorSpace(profile, cmsSigCmykData);
  cmsSetPCS(profile, cmsSigLabData);
  cmsWriteTag(profile, cmsSigMediaWhitePointTag, cmsD50_XYZ());
  cmsWriteTag(profile, cmsSigAToB0Tag, table);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  // Writing the tag stored a copy in the profile, so the table is still this function's to free.
  cmsPipelineFree(table);
  cmsDeleteTransform(toLab);
  cmsCloseProfile(lab);
  cmsCloseProfile(srgb);
  return bytes;
}

// The four inks (C, M, Y, K, 255 = full) of the quadrants of a 32 x 32 picture (whole blocks of the
// re-encode's subsampled colour each).
constexpr std::array<std::array<uint8_t, 4>, 4> kQuadrantInk{
    {{102, 26, 153, 0}, {0, 204, 51, 26}, {230, 128, 0, 64}, {13, 13, 13, 191}}};

// Quadrant divides by 16, so a side of 32 gives exactly two quadrants each way and indexes 0 to 3.
constexpr int kSide = 32;

// Counts left to right, then down: (24, 8) gives 0 * 2 + 1 = 1, the top-right.
int Quadrant(int x, int y) { return (y / 16) * 2 + x / 16; }

// A CMYK JPEG of the quadrants with the profile; with Adobe's marker the bytes are stored
// inverted (255 = no ink), as Adobe's programs write them.
void WriteCmykJpeg(const fs::path& file, bool adobe, const std::vector<uint8_t>& profile) {
  FILE* out = std::fopen(file.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  // The error handler must be in place before the compressor is created, since creation can
  // already report errors.
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = kSide;
  c.image_height = kSide;
  c.input_components = 4;
  c.in_color_space = JCS_CMYK;
  // Reads in_color_space, so that is set first. It also chooses a default for the Adobe marker, so
  // the marker is overridden only afterwards.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  c.write_Adobe_marker = adobe;
  jpeg_start_compress(&c, TRUE);
  // Markers such as the profile must be written after the start of compression and before the
  // first scanline.
  jpeg_write_icc_profile(&c, profile.data(), unsigned(profile.size()));
  // The first quadrant's cyan, 102, is stored as 102 ^ 0xFF = 153 with the marker and as 102
  // without it.
  std::vector<uint8_t> row(kSide * 4);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x)
      for (int i = 0; i < 4; ++i)
        row[size_t(x * 4 + i)] = uint8_t(kQuadrantInk[Quadrant(x, y)][i] ^ (adobe ? 0xFF : 0));
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(out);
}

// The stored bytes of the JPEG as the codec decodes them, four a pixel.
std::vector<uint8_t> DecodeCmykBytes(const fs::path& file) {
  FILE* in = std::fopen(file.c_str(), "rb");
  jpeg_decompress_struct d{};
  jpeg_error_mgr error{};
  d.err = jpeg_std_error(&error);
  jpeg_create_decompress(&d);
  jpeg_stdio_src(&d, in);
  jpeg_read_header(&d, TRUE);
  // Reading the header picks a default output space, so this choice comes after it and before
  // decompression starts. The library does not undo Adobe's inversion, so the bytes come out as
  // stored.
  d.out_color_space = JCS_CMYK;
  jpeg_start_decompress(&d);
  std::vector<uint8_t> bytes(size_t(d.output_width) * d.output_height * 4);
  while (d.output_scanline < d.output_height) {
    // The library advances output_scanline, which places the next row: in a picture 32 wide, row 5
    // starts at byte 5 * 32 * 4 = 640.
    JSAMPROW rows[1] = {&bytes[size_t(d.output_scanline) * d.output_width * 4]};
    jpeg_read_scanlines(&d, rows, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  std::fclose(in);
  return bytes;
}

// Little CMS's own transform of the stored bytes into sRGB, as B, G, R, A words; inverted
// bytes through its reversed CMYK format.
std::vector<uint32_t> CmykInSrgb(const std::vector<uint8_t>& profile,
                                 const std::vector<uint8_t>& stored, bool inverted) {
  cmsHPROFILE input = cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size()));
  cmsHPROFILE srgb = cmsCreate_sRGBProfile();
  cmsHTRANSFORM transform = cmsCreateTransform(input, inverted ? TYPE_CMYK_8_REV : TYPE_CMYK_8,
                                               srgb, TYPE_BGRA_8, INTENT_PERCEPTUAL, 0);
  std::vector<uint32_t> out(stored.size() / 4, 0);
  cmsDoTransform(transform, stored.data(), out.data(), cmsUInt32Number(out.size()));
  cmsDeleteTransform(transform);
  cmsCloseProfile(srgb);
  cmsCloseProfile(input);
  // The transform leaves alpha at 0, while the loader's pixels are compared as whole opaque words.
  for (uint32_t& pixel : out) pixel |= 0xFF000000u;
  return out;
}

TEST(UtilImages, CmykJpegsDecodeThroughTheirProfileIntoSrgb) {
  TempDir dir;
  const std::vector<uint8_t> profile = CmykProfile();
  for (const bool adobe : {true, false}) {
    SCOPED_TRACE(adobe ? "Adobe, inverted" : "plain ink");
    const fs::path source = dir / (adobe ? "adobe.jpg" : "plain.jpg");
    WriteCmykJpeg(source, adobe, profile);
    // Starting from the decoded bytes instead of kQuadrantInk puts the JPEG loss on both sides, so
    // the managed pixels can be compared exactly.
    const std::vector<uint32_t> expected = CmykInSrgb(profile, DecodeCmykBytes(source), adobe);

    TBitmap32 managed, plain;
    // The last argument turns the profile on; the second load shows the colours without it.
    LoadFileToBitmap32(source, managed, true);
    LoadFileToBitmap32(source, plain, false);
    ASSERT_EQ(managed.Width(), kSide);
    ASSERT_EQ(managed.Height(), kSide);
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        ASSERT_EQ(managed.Pixel(x, y), expected[size_t(y * kSide + x)]) << x << "," << y;
    // Guards the exact comparison above: were the unmanaged colours close to the expected ones,
    // ignoring the profile could go unnoticed.
    for (const TPoint centre : {TPoint{8, 8}, TPoint{24, 8}, TPoint{8, 24}, TPoint{24, 24}})
      EXPECT_GT(MaxChannelDistance(plain.Pixel(centre.X, centre.Y),
                                   expected[size_t(centre.Y * kSide + centre.X)]),
                20)
          << "the profile must matter at " << centre.X << "," << centre.Y;

    TUtil::SaveAsJpeg95(source, dir / "rgb.jpg");
    TBitmap32 back;
    // Read without management, so SaveAsJpeg95 itself must have converted the inks to sRGB.
    LoadFileToBitmap32(dir / "rgb.jpg", back, false);
    // The centres stay clear of the quadrant borders, where the re-encode mixes neighbouring
    // colours.
    for (const TPoint centre : {TPoint{8, 8}, TPoint{24, 8}, TPoint{8, 24}, TPoint{24, 24}})
      EXPECT_LE(MaxChannelDistance(back.Pixel(centre.X, centre.Y),
                                   expected[size_t(centre.Y * kSide + centre.X)]),
                4);
  }
}

}  // namespace
}  // namespace foundation
