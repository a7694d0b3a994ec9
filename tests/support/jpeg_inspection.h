#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A picture as an independent reader sees it: RGB bytes, row by row.
struct TRgbImage {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;

  std::array<int, 3> At(int x, int y) const;
};

// Decodes with TurboJPEG's own decoder (box upsampling, so that pixels of whole MCUs do not
// depend on their neighbours), not the program's.
TRgbImage DecodeJpegWithTurbo(std::string_view jpeg);
// Encodes with TurboJPEG's own encoder, 4:2:0.
std::string EncodeJpegWithTurbo(const TRgbImage& image, int quality);
// The payloads of the header segments with that marker code (0xDB quantisation tables, ...),
// in file order, up to the start of the scan.
std::vector<std::string> JpegHeaderSegments(std::string_view jpeg, uint8_t marker);

}  // namespace testsupport
