/*
 * Reads an MNG as a flat list of its embedded pictures, each decoded in full to a bitmap. The
 * stream, file and page entry points all go through ReadMngPictures, which returns at least one
 * picture or raises, and then move the wanted ones out of the list.
 */
#include "engine/raster/mng_image.h"

#include <stdexcept>

#include "engine/raster/imaging_library.h"
#include "engine/raster/jng_codec.h"
#include "engine/raster/png_chunk.h"
#include "engine/raster/raster_error.h"
#include "platform/file_stream.h"

namespace engine {

using platform::TBitmap32;

namespace {

std::vector<TBitmap32> ReadPictures(platform::TStream& stream) {
  ReadChunkSignature(stream, kMngSignature);
  if (ReadPngChunk(stream).Type != "MHDR") throw ERasterError("no MHDR");
  std::vector<TBitmap32> pictures;
  for (;;) {
    const TPngChunk chunk = ReadPngChunk(stream);
    if (chunk.Type == "MEND") break;
    // Decoding a PNG consumes its chunks through IEND, so the loop goes on with the chunk after
    // the picture. Chunks of other types are skipped, and a file that stops before MEND makes
    // ReadPngChunk raise.
    if (chunk.Type == "IHDR") pictures.push_back(DecodePngDatastream(chunk, stream));
    if (chunk.Type == "JHDR") pictures.push_back(DecodeJngDatastream(chunk, stream));
  }
  if (pictures.empty()) throw ERasterError("no pictures");
  return pictures;
}

}  // namespace

std::vector<TBitmap32> ReadMngPictures(platform::TStream& stream) {
  // Outside the try, so an error raised here keeps its own message instead of being reported as a
  // corrupted file.
  CheckImagingLibrary();
  try {
    return ReadPictures(stream);
  } catch (const std::exception&) {
    throw ERasterError("Image file is corrupted");
  }
}

void ReadMngStream(platform::TStream& stream, TBitmap32& first, TBitmap32& second) {
  std::vector<TBitmap32> pictures = ReadMngPictures(stream);
  // Index 0 needs no check because an empty list has already raised.
  first = std::move(pictures[0]);
  if (pictures.size() > 1) second = std::move(pictures[1]);
}

void ReadMngFile(const std::filesystem::path& fileName, TBitmap32& first, TBitmap32& second) {
  if (!std::filesystem::exists(fileName))
    throw std::runtime_error("ReadMNG.file " + fileName.string() + " not exists!");
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  ReadMngStream(file, first, second);
}

void TMNGImage::LoadFromStream(platform::TStream& stream, TBitmap32& bitmap, int pageIndex,
                               platform::TPoint) {
  std::vector<TBitmap32> pictures = ReadMngPictures(stream);
  // Set before the index is checked: asking for page 2 of a two-picture file raises, yet leaves
  // the page count at 2 and the bitmap unchanged.
  FPageCount = static_cast<int>(pictures.size());
  if (pageIndex < 0 || pageIndex >= FPageCount) throw ERasterError("Requested non-existing page");
  bitmap = std::move(pictures[static_cast<size_t>(pageIndex)]);
  FWidth = bitmap.Width();
  FHeight = bitmap.Height();
}

void TMNGImage::LoadTwoFramesFromStream(platform::TStream& stream, TBitmap32& first,
                                        TBitmap32& second) {
  ReadMngStream(stream, first, second);
}

void TMNGImage::LoadTwoFramesFromFile(const std::filesystem::path& fileName, TBitmap32& first,
                                      TBitmap32& second) {
  ReadMngFile(fileName, first, second);
}

}  // namespace engine
