/*
 * Makes pictures for tests: filled bitmaps, JPEG bytes or files of one colour, and EXIF texts
 * written into an existing file. JpegBytes encodes a filled bitmap in memory, and WriteJpeg and
 * FlatGreyJpeg build on it. FlatGreyJpeg reaches large sizes without encoding a large bitmap.
 */
#include "picture_fixtures.h"

#include <cstdint>
#include <stdexcept>

#include "engine/raster/jpeg_helpers.h"
#include "platform/memory_stream.h"
#include "support/files.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace foundation::testpictures {

platform::TBitmap32 Filled(int width, int height, platform::TColor32 colour) {
  platform::TBitmap32 bitmap(width, height);
  bitmap.Clear(colour);
  return bitmap;
}

std::string JpegBytes(int width, int height, platform::TColor32 colour, int quality) {
  platform::TMemoryStream stream;
  engine::SaveBitmap32ToJpegStream(Filled(width, height, colour), stream, quality);
  return std::string(stream.Bytes().begin(), stream.Bytes().end());
}

// Encodes one 16 x 16 picture, then patches its size and repeats its coded data once per block.
// The data fills whole bytes, so copies can simply be joined.
std::string FlatGreyJpeg(int width, int height) {
  const std::string block("\x28\xA2\x8A\x00", 4);
  std::string jpeg = JpegBytes(16, 16);
  const size_t sof = jpeg.find("\xFF\xC0", 0, 2);
  const size_t sos = jpeg.find("\xFF\xDA", 0, 2);
  // The two bytes after the marker hold the segment's length, high byte first and counting
  // themselves, so adding it lands on the coded data.
  const size_t data = sos + 2 + (uint8_t(jpeg[sos + 2]) << 8 | uint8_t(jpeg[sos + 3]));
  if (sof == std::string::npos || jpeg.compare(data, std::string::npos, block + "\xFF\xD9") != 0)
    throw std::logic_error("the codec no longer codes flat grey as one known block");
  jpeg[sof + 5] = char(height >> 8), jpeg[sof + 6] = char(height);
  jpeg[sof + 7] = char(width >> 8), jpeg[sof + 8] = char(width);
  std::string scan;
  // Partial blocks count as whole: 17 x 16 pixels need 2 x 1 blocks.
  const size_t blocks = size_t((width + 15) / 16) * size_t((height + 15) / 16);
  scan.reserve(blocks * block.size());
  for (size_t i = 0; i < blocks; ++i) scan += block;
  return jpeg.substr(0, data) + scan + "\xFF\xD9";
}

void WriteJpeg(const std::filesystem::path& fileName, int width, int height,
               platform::TColor32 colour) {
  testsupport::WriteFileBytes(fileName, JpegBytes(width, height, colour));
}

void SetExifText(const std::filesystem::path& fileName, const std::string& key,
                 const std::string& value) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(fileName.string());
  // Reads the existing metadata first, so writing back keeps the other tags.
  image->readMetadata();
  image->exifData()[key] = value;
  image->writeMetadata();
}

}  // namespace foundation::testpictures

#pragma GCC diagnostic pop
