#pragma once

#include <cstdint>
#include <vector>

namespace bench {

constexpr int kJpegWidth = 6000;
constexpr int kJpegHeight = 4000;

// A JPEG of the size (quality 90, 4:2:0) with grain, so the codec has real coefficients to work
// on.
std::vector<uint8_t> GrainJpeg(int width, int height);
// A 24 MP JPEG (quality 90, 4:2:0) with grain, so the codec has real coefficients to work on;
// made once per run.
const std::vector<uint8_t>& Jpeg24MP();

}  // namespace bench
