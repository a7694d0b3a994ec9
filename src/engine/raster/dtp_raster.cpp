/*
 * Builds the file calls of a raster format on its virtual stream methods: each checks the
 * registration flag, runs the stream method and notes the byte count. The stream methods here only
 * throw, so a format registered with a stream flag has to override the matching one.
 */
#include "engine/raster/dtp_raster.h"

#include "engine/raster/raster_error.h"
#include "engine/raster/raster_file.h"
#include "engine/raster/raster_registry.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;
using platform::TStream;

TdtpRaster::TdtpRaster(const TRasterClass& rasterClass)
    : FRasterClass(rasterClass), FFlags(RasterFormatFlags(rasterClass)) {}

void TdtpRaster::LoadFromFile(const std::filesystem::path& fileName, TBitmap32& bitmap,
                              int pageIndex, platform::TPoint maxSize) {
  // Tested before the file is opened, so a format without stream loading fails the same way
  // whether or not the file exists.
  if (!(FFlags & rfStreamLoad)) throw ERasterError("Method not implemented");
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  LoadFromStream(file, bitmap, pageIndex, maxSize);
  FByteCount = file.Position();
}

void TdtpRaster::LoadFromStream(TStream&, TBitmap32&, int, platform::TPoint) {
  throw ERasterError("Loading from stream is not implemented");
}

void TdtpRaster::SaveToStream(TStream&, const TBitmap32&) {
  throw ERasterError("Method not implemented");
}

void TdtpRaster::SaveToFile(const std::filesystem::path& fileName, const TBitmap32& bitmap) {
  if (!(FFlags & rfStreamSave)) throw ERasterError("Method not implemented");
  platform::TMemoryStream encoded;
  SaveToStream(encoded, bitmap);
  WriteRasterFile(fileName, encoded);
  // Reached only when encoding and writing did not throw; otherwise the previous count stays.
  FByteCount = encoded.Position();
}

void TdtpRaster::CheckSinglePage(int pageIndex) {
  if (pageIndex != 0) throw ERasterError("Requested non-existing page");
}

}  // namespace engine
