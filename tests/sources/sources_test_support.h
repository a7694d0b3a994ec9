#pragma once

#include <filesystem>
#include <string>

#include "engine/raster/png_helpers.h"
#include "foundation/images/image_files.h"
#include "platform/bitmap32.h"
#include "support/files.h"

namespace sources {

// A picture of one colour, written as JPEG (".jpg") or PNG (".png") by the project's writers.
inline void WritePicture(const std::filesystem::path& file, int width, int height,
                         platform::TColor32 colour = 0xFF3060C0) {
  platform::TBitmap32 bitmap(width, height);
  bitmap.Clear(colour);
  if (file.extension() == ".png")
    engine::SaveBitmap32ToPngFile(bitmap, file, true, 6);
  else
    foundation::SaveBitmap32ToFile(bitmap, file, ".JPG");
}

}  // namespace sources
