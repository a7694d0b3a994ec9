/*
 * Connects the JNG codec to streams, files and the raster class. The free functions do the work
 * and the class methods forward to them, a load also recording the picture's size in FWidth and
 * FHeight. Reading consumes the signature and the JHDR chunk here, because the decoder expects to
 * start right after them.
 */
#include "engine/raster/jng_image.h"

#include <stdexcept>

#include "engine/raster/imaging_library.h"
#include "engine/raster/jng_codec.h"
#include "engine/raster/png_chunk.h"
#include "engine/raster/raster_error.h"
#include "engine/raster/raster_file.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"

namespace engine {

using platform::TBitmap32;

void ReadJngStream(platform::TStream& stream, TBitmap32& bitmap) {
  // Outside the try, so an exception from this check keeps its own type and message.
  CheckImagingLibrary();
  try {
    ReadChunkSignature(stream, kJngSignature);
    const TPngChunk jhdr = ReadPngChunk(stream);
    if (jhdr.Type != "JHDR") throw ERasterError("no JHDR");
    bitmap = DecodeJngDatastream(jhdr, stream);
  } catch (const std::exception&) {
    throw ERasterError("Image file is corrupted");
  }
}

void ReadJngFile(const std::filesystem::path& fileName, TBitmap32& bitmap) {
  if (!std::filesystem::exists(fileName))
    throw std::runtime_error("ReadJNG.file " + fileName.string() + " not exists!");
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  ReadJngStream(file, bitmap);
}

void SaveJngFile(const std::filesystem::path& fileName, const TBitmap32& bitmap) {
  CheckImagingLibrary();
  platform::TMemoryStream encoded;
  // Encoding ends in memory before WriteRasterFile is called, so an encoder failure cannot touch
  // the target file.
  EncodeJng(bitmap, encoded, TJNGImage::kQuality);
  WriteRasterFile(fileName, encoded);
}

void TJNGImage::LoadFromStream(platform::TStream& stream, TBitmap32& bitmap, int,
                               platform::TPoint) {
  ReadJngStream(stream, bitmap);
  // Reached only after a successful decode; a failed load keeps the previous size.
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

void TJNGImage::LoadFromFile(const std::filesystem::path& fileName, TBitmap32& bitmap, int,
                             platform::TPoint) {
  ReadJngFile(fileName, bitmap);
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

void TJNGImage::SaveToFile(const std::filesystem::path& fileName, const TBitmap32& bitmap) {
  SaveJngFile(fileName, bitmap);
}

}  // namespace engine
