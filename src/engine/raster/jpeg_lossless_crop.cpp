#include "engine/raster/jpeg_lossless_crop.h"

#include <turbojpeg.h>

#include <climits>
#include <memory>

#include "engine/raster/jpeg_helpers.h"

namespace engine {
namespace {

struct THandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using THandle = std::unique_ptr<void, THandleCloser>;

THandle NewTransformer() {
  THandle handle(tjInitTransform());
  if (!handle) throw EJPEG(std::string("JPEG ERROR -- ") + tjGetErrorStr2(nullptr));
  return handle;
}

[[noreturn]] void Fail(void* handle) {
  throw EJPEG(std::string("JPEG ERROR -- ") + tjGetErrorStr2(handle));
}

const unsigned char* Bytes(std::string_view data) {
  return reinterpret_cast<const unsigned char*>(data.data());
}

// 0 past what the codec can allocate at once: it then grows a buffer of its own.
unsigned long WorstCaseSize(const platform::TRect& rect, int subsampling) {
  const unsigned long size = tjBufSize(rect.Width(), rect.Height(), subsampling);
  return size <= static_cast<unsigned long>(INT_MAX) ? size : 0;
}

}  // namespace

bool LooksLikeJpeg(std::string_view bytes) {
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
         static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

TJpegLosslessCrop::TJpegLosslessCrop(std::string_view jpeg) : FJpeg(jpeg) {
  const THandle handle = NewTransformer();
  int subsampling = 0;
  int colorSpace = 0;
  if (tjDecompressHeader3(handle.get(), Bytes(jpeg), jpeg.size(), &FWidth, &FHeight, &subsampling,
                          &colorSpace) != 0)
    Fail(handle.get());
  if (subsampling < 0 || subsampling >= TJ_NUMSAMP)
    throw EJPEG("JPEG ERROR -- unknown chroma subsampling");
  // The transform reads every block of the picture.
  CheckJpegDataFillsSize(FWidth, FHeight, static_cast<int64_t>(jpeg.size()));
  FSubsampling = subsampling;
  FMcuWidth = tjMCUWidth[subsampling];
  FMcuHeight = tjMCUHeight[subsampling];
}

bool TJpegLosslessCrop::CanCropExactly(const platform::TRect& rect) const {
  return !rect.IsEmpty() && rect.Left >= 0 && rect.Top >= 0 && rect.Right <= FWidth &&
         rect.Bottom <= FHeight && rect.Left % FMcuWidth == 0 && rect.Top % FMcuHeight == 0;
}

void TJpegLosslessCrop::TCropped::TFreer::operator()(unsigned char* buffer) const {
  tjFree(buffer);
}

// The output starts in a buffer of the codec's worst case for the crop's size, so that it is
// written once rather than copied at every doubling; a larger one (rare) is still grown.
TJpegLosslessCrop::TCropped TJpegLosslessCrop::Crop(const platform::TRect& rect) const {
  if (!CanCropExactly(rect)) throw EJPEG("JPEG ERROR -- the crop is not on the MCU grid");
  const THandle handle = NewTransformer();
  tjtransform transform{};
  transform.r = {rect.Left, rect.Top, rect.Width(), rect.Height()};
  transform.op = TJXOP_NONE;
  transform.options = TJXOPT_CROP | TJXOPT_COPYNONE;
  unsigned long size = WorstCaseSize(rect, FSubsampling);
  unsigned char* output = size != 0 ? tjAlloc(static_cast<int>(size)) : nullptr;
  if (!output) size = 0;
  const int result =
      tjTransform(handle.get(), Bytes(FJpeg), FJpeg.size(), 1, &output, &size, &transform, 0);
  TCropped cropped;
  cropped.FData.reset(output);
  if (result != 0) Fail(handle.get());
  cropped.FSize = size;
  return cropped;
}

}  // namespace engine
