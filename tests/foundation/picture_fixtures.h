#pragma once

// Small pictures made by the image tests.

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/bitmap32.h"

namespace foundation::testpictures {

// A bitmap filled with one colour.
platform::TBitmap32 Filled(int width, int height, platform::TColor32 colour);

// The encoded JPEG bytes of a filled picture.
std::string JpegBytes(int width, int height, platform::TColor32 colour = 0xFF808080u,
                      int quality = 75);
// A complete baseline picture of any size, made in a moment: every 16x16 block of flat mid-grey
// codes as a zero DC difference and an end of block, so its scan is one 4-byte pattern repeated.
std::string FlatGreyJpeg(int width, int height);
void WriteJpeg(const std::filesystem::path& fileName, int width, int height,
               platform::TColor32 colour = 0xFF808080u);

// Sets an EXIF text (an "Exif.*" key) in the file with the Exiv2 library.
void SetExifText(const std::filesystem::path& fileName, const std::string& key,
                 const std::string& value);

}  // namespace foundation::testpictures
