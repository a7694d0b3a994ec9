/*
 * Decodes and encodes RGB pictures through TurboJPEG and walks the marker segments of a JPEG by
 * hand. The codec functions own their handle through THandle, so it is destroyed on the throwing
 * paths too, and they turn TurboJPEG's error text into a runtime_error. The segment walk needs no
 * codec.
 */
#include "support/jpeg_inspection.h"

#include <turbojpeg.h>

#include <memory>
#include <stdexcept>

namespace testsupport {
namespace {

struct TCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using THandle = std::unique_ptr<void, TCloser>;

const unsigned char* Bytes(std::string_view data) {
  return reinterpret_cast<const unsigned char*>(data.data());
}

constexpr uint8_t kStartOfScan = 0xDA;

}  // namespace

std::array<int, 3> TRgbImage::At(int x, int y) const {
  // Three bytes per pixel without row padding: in a picture 10 wide, (2, 1) starts at byte (1 * 10
  // + 2) * 3 = 36. The coordinates are not checked.
  const size_t i = (static_cast<size_t>(y) * Width + x) * 3;
  return {Pixels[i], Pixels[i + 1], Pixels[i + 2]};
}

TRgbImage DecodeJpegWithTurbo(std::string_view jpeg) {
  const THandle handle(tjInitDecompress());
  TRgbImage image;
  int subsampling = 0;
  int colorSpace = 0;
  // The header is read first because the pixel buffer must have its full size before the decoder
  // writes into it.
  if (tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &image.Width, &image.Height,
                          &subsampling, &colorSpace) != 0)
    throw std::runtime_error(tjGetErrorStr2(handle.get()));
  image.Pixels.resize(static_cast<size_t>(image.Width) * image.Height * 3);
  // The 0 is the pitch and means tightly packed rows, which is the layout At relies on.
  if (tjDecompress2(handle.get(), Bytes(jpeg), jpeg.size(), image.Pixels.data(), image.Width, 0,
                    image.Height, TJPF_RGB, TJFLAG_FASTUPSAMPLE | TJFLAG_ACCURATEDCT) != 0)
    throw std::runtime_error(tjGetErrorStr2(handle.get()));
  return image;
}

std::string EncodeJpegWithTurbo(const TRgbImage& image, int quality) {
  const THandle handle(tjInitCompress());
  unsigned char* output = nullptr;
  unsigned long size = 0;
  if (tjCompress2(handle.get(), image.Pixels.data(), image.Width, 0, image.Height, TJPF_RGB,
                  &output, &size, TJSAMP_420, quality, TJFLAG_ACCURATEDCT) != 0)
    throw std::runtime_error(tjGetErrorStr2(handle.get()));
  // TurboJPEG allocated the output, so it is copied and then released with tjFree.
  std::string bytes(reinterpret_cast<const char*>(output), size);
  tjFree(output);
  return bytes;
}

std::vector<std::string> JpegHeaderSegments(std::string_view jpeg, uint8_t marker) {
  std::vector<std::string> segments;
  size_t at = 2;  // past the start of image
  while (at + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF) {
    const uint8_t code = static_cast<uint8_t>(jpeg[at + 1]);
    const size_t length = static_cast<size_t>(static_cast<uint8_t>(jpeg[at + 2])) << 8 |
                          static_cast<uint8_t>(jpeg[at + 3]);
    // The length counts its own two bytes but not the marker: a length of 67 means 65 payload
    // bytes and a step of 69 to the next marker. A length below 2 or one that runs past the end
    // stops the walk, keeping the segments found so far.
    if (length < 2 || at + 2 + length > jpeg.size()) break;
    if (code == marker) segments.emplace_back(jpeg.substr(at + 4, length - 2));
    if (code == kStartOfScan) break;
    at += 2 + length;
  }
  return segments;
}

}  // namespace testsupport
