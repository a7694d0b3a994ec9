/*
 * Loads the input as an image into a bitmap; ERasterError and ESetsize count as a proper refusal,
 * while any other exception escapes and stops the run.
 */
#include "engine/raster/hck_image.h"
#include "engine/raster/raster_error.h"
#include "fuzz_reader.h"
#include "platform/memory_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  platform::TBitmap32 bitmap;
  try {
    engine::THckImage().LoadFromStream(stream, bitmap, 0, {4000, 4000});
  } catch (const engine::ERasterError&) {
  } catch (const platform::ESetsize&) {  // a size past the pixel cap
  }
  return 0;
}
