#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

namespace rastertest {

// A smooth picture: red grows with x, green with y, blue with both.
platform::TBitmap32 Gradient(int width, int height, uint8_t alpha = 0xFF);

// A JPEG made by libjpeg-turbo's own compressor (TurboJPEG) from the gradient, 4:2:0, quality 90.
std::vector<uint8_t> TurboJpeg(int width, int height, bool progressive = false);

// libjpeg-turbo's own decode of the file at 1/denominator, as B, G, R, A pixels.
platform::TBitmap32 TurboDecode(const std::vector<uint8_t>& jpeg, int denominator);

platform::TMemoryStream StreamOf(const std::vector<uint8_t>& bytes);

// The largest difference of any channel between two bitmaps of the same size.
int MaxChannelDifference(const platform::TBitmap32& a, const platform::TBitmap32& b);

// Decodes twice, into a new bitmap and into a used one of the result's size full of other
// pixels: a decoder that sizes its target for overwrite must write every pixel of it.
void ExpectDecodeFillsUsedTarget(const std::function<void(platform::TBitmap32&)>& decode);

}  // namespace rastertest
