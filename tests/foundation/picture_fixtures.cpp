#include "picture_fixtures.h"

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

void WriteJpeg(const std::filesystem::path& fileName, int width, int height,
               platform::TColor32 colour) {
  testsupport::WriteFileBytes(fileName, JpegBytes(width, height, colour));
}

std::string IccSegment(uint8_t number, uint8_t count, const std::string& data) {
  const std::string payload = std::string("ICC_PROFILE", 12) + char(number) + char(count) + data;
  const size_t length = payload.size() + 2;
  return std::string("\xFF\xE2", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

std::string WithSegmentsAfterSoi(const std::string& jpeg, const std::string& segments) {
  return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

void SetExifText(const std::filesystem::path& fileName, const std::string& key,
                 const std::string& value) {
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(fileName.string());
  image->readMetadata();
  image->exifData()[key] = value;
  image->writeMetadata();
}

}  // namespace foundation::testpictures

#pragma GCC diagnostic pop
