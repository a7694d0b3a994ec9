/*
 * Compresses synthetic RGB pixels to JPEG in memory with libjpeg-turbo and keeps the large picture
 * for later calls.
 */
#include "bench_pictures.h"

#include <turbojpeg.h>

#include <random>
#include <stdexcept>

namespace bench {

std::vector<uint8_t> GrainJpeg(int width, int height) {
  std::vector<uint8_t> rgb(size_t(width) * height * 3);
  std::mt19937 random(11);
  // i / 3 % width is the pixel's column, giving a left-to-right ramp of 0 to 199; with noise up to
  // 39 the sum reaches at most 238 and fits a byte.
  for (size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = uint8_t((i / 3 % width) * 200 / width + random() % 40);
  tjhandle turbo = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int failed =
      tjCompress2(turbo, rgb.data(), width, 0, height, TJPF_RGB, &out, &size, TJSAMP_420, 90, 0);
  tjDestroy(turbo);
  if (failed) throw std::runtime_error("tjCompress2 failed");
  std::vector<uint8_t> bytes(out, out + size);
  tjFree(out);
  return bytes;
}

const std::vector<uint8_t>& Jpeg24MP() {
  static const std::vector<uint8_t> jpeg = GrainJpeg(kJpegWidth, kJpegHeight);
  return jpeg;
}

}  // namespace bench
