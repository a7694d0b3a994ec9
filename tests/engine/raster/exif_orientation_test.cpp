/*
 * Checks that a stored picture is turned upright for each of the eight EXIF orientations, and that
 * the JPEG header reader finds the orientation. The first test paints four coloured quadrants,
 * turns them and compares one pixel per quadrant with a table of expected results. The second puts
 * EXIF segments into a small encoded JPEG and reads its header. The orientation number joins the
 * two: the header reader reports it and the turning takes it.
 */
#include "engine/raster/exif_orientation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "platform/memory_stream.h"
#include "support/jpeg_inspection.h"
#include "support/photo_fixtures.h"

namespace {

using platform::TBitmap32;

constexpr platform::TColor32 kTopLeft = 0xFFFF0000, kTopRight = 0xFF00FF00,
                             kBottomLeft = 0xFF0000FF, kBottomRight = 0xFFFFFF00;

// A stored picture of four quadrants.
TBitmap32 Quadrants(int width, int height) {
  TBitmap32 bitmap(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      bitmap.SetPixel(x, y,
                      y < height / 2 ? (x < width / 2 ? kTopLeft : kTopRight)
                                     : (x < width / 2 ? kBottomLeft : kBottomRight));
  return bitmap;
}

// What ImageMagick's -auto-orient shows for each orientation of a 120 x 80 picture of these
// quadrants: the upright size and which stored quadrant lands top left, top right, bottom left
// and bottom right.
struct TOrientationCase {
  int Orientation;
  int Width, Height;
  platform::TColor32 Upright[4];
};
// In case 6 a quarter turn clockwise brings the stored bottom left quadrant to the top left and
// the stored top left to the top right, so the 120 x 80 picture becomes 80 x 120.
const TOrientationCase kCases[] = {{1, 120, 80, {kTopLeft, kTopRight, kBottomLeft, kBottomRight}},
                                   {2, 120, 80, {kTopRight, kTopLeft, kBottomRight, kBottomLeft}},
                                   {3, 120, 80, {kBottomRight, kBottomLeft, kTopRight, kTopLeft}},
                                   {4, 120, 80, {kBottomLeft, kBottomRight, kTopLeft, kTopRight}},
                                   {5, 80, 120, {kTopLeft, kBottomLeft, kTopRight, kBottomRight}},
                                   {6, 80, 120, {kBottomLeft, kTopLeft, kBottomRight, kTopRight}},
                                   {7, 80, 120, {kBottomRight, kTopRight, kBottomLeft, kTopLeft}},
                                   {8, 80, 120, {kTopRight, kBottomRight, kTopLeft, kBottomLeft}}};

TEST(ExifOrientation, EveryOrientationTurnsUprightAsAViewerShowsIt) {
  for (const TOrientationCase& c : kCases) {
    TBitmap32 bitmap = Quadrants(120, 80);
    engine::TurnUpright(bitmap, c.Orientation);
    ASSERT_EQ(bitmap.Width(), c.Width) << c.Orientation;
    ASSERT_EQ(bitmap.Height(), c.Height) << c.Orientation;
    EXPECT_EQ(engine::OrientationSwapsSides(c.Orientation), c.Width == 80) << c.Orientation;
    const int w = c.Width, h = c.Height;
    // The samples lie in the middle of each quadrant, away from the borders: at 80 x 120 they are
    // (20, 30), (60, 30), (20, 90) and (60, 90).
    const platform::TColor32 got[4] = {bitmap.Pixel(w / 4, h / 4), bitmap.Pixel(3 * w / 4, h / 4),
                                       bitmap.Pixel(w / 4, 3 * h / 4),
                                       bitmap.Pixel(3 * w / 4, 3 * h / 4)};
    for (int q = 0; q < 4; ++q)
      EXPECT_EQ(got[q], c.Upright[q]) << c.Orientation << " quadrant " << q;
  }
}

std::string App1(const std::string& payload) {
  // The length field counts its own two bytes and is stored high byte first: the 28-character XMP
  // payload gives 30, written as 0x00 0x1E.
  const size_t length = payload.size() + 2;
  return std::string("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

// The tag is read from a camera's EXIF block in either byte order; anything else is upright.
TEST(ExifOrientation, TheHeaderReportsTheCamerasTag) {
  const std::string jpeg =
      testsupport::EncodeJpegWithTurbo({16, 16, std::vector<uint8_t>(768, 90)}, 90);
  struct Case {
    const char* Name;
    std::string Segments;
    int Orientation;
  };
  // In the damaged block the directory offset E8 03 00 00 is 1000 in little-endian order, though
  // only 8 bytes of TIFF data follow the Exif mark. Its length of 14 is given explicitly because
  // the text holds zero bytes, at which a plain literal would be cut.
  const Case cases[] = {
      {"little-endian", testsupport::ExifOrientationSegment(6), 6},
      {"big-endian", testsupport::ExifOrientationSegment(8, true), 8},
      {"after XMP", App1("http://ns.adobe.com/xap/1.0/") + testsupport::ExifOrientationSegment(3),
       3},
      {"out of range", testsupport::ExifOrientationSegment(9), 1},
      {"directory past the end", App1(std::string("Exif\0\0II\x2A\0\xE8\x03\0\0", 14)), 1},
      {"none", "", 1}};
  for (const Case& c : cases) {
    const std::string file = testsupport::WithSegmentsAfterSoi(jpeg, c.Segments);
    platform::TMemoryStream stream(std::vector<uint8_t>(file.begin(), file.end()));
    EXPECT_EQ(engine::ReadJpegHeader(stream).Orientation, c.Orientation) << c.Name;
  }
}

}  // namespace
