// The bitmap operations on PNG pictures.
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "argument_values.h"
#include "commands.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/convolution.h"
#include "engine/raster/png_helpers.h"
#include "named_failure.h"
#include "platform/file_stream.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace pbtool {
namespace {

using platform::TBitmap32;

TBitmap32 Load(const std::string& path) {
  TBitmap32 bitmap;
  OpenNamed(path, [&] {
    platform::TFileStream stream(path, platform::TFileMode::fmOpenRead);
    engine::ReadPngToBitmap32(stream, bitmap);
  });
  return bitmap;
}

void Save(const TBitmap32& bitmap, const std::string& path) {
  engine::SaveBitmap32ToPngFile(bitmap, path, true, engine::kFastPngLevel);
  std::printf("%s: %d x %d\n", path.c_str(), bitmap.Width(), bitmap.Height());
}

int Side(const std::string& text, const char* what) {
  return static_cast<int>(WholeNumber(text, what, 1, TBitmap32::kMaxPixels));
}

void Rotate(const TInvocation& call) {
  const std::string& turn = call.Operand(0);
  if (turn != "left" && turn != "right" && turn != "180")
    throw UsageError("unknown rotation \"" + turn + "\"");
  TBitmap32 bitmap = Load(call.Operand(1));
  if (turn == "left")
    engine::RotateBitmap32Left(bitmap);
  else if (turn == "right")
    engine::RotateBitmap32Right(bitmap);
  else
    engine::RotateBitmap32By180(bitmap);
  Save(bitmap, call.Operand(2));
}

void Flip(const TInvocation& call) {
  const std::string& axis = call.Operand(0);
  if (axis != "horizontal" && axis != "vertical") throw UsageError("unknown flip \"" + axis + "\"");
  TBitmap32 bitmap = Load(call.Operand(1));
  if (axis == "horizontal")
    engine::FlipBitmap32Horizontal(bitmap);
  else
    engine::FlipBitmap32Vertical(bitmap);
  Save(bitmap, call.Operand(2));
}

void Downsample(const TInvocation& call) {
  const int width = Side(call.Operand(0), "WIDTH");
  const int height = Side(call.Operand(1), "HEIGHT");
  const TBitmap32 src = Load(call.Operand(2));
  if (width > src.Width() || height > src.Height())
    throw std::runtime_error("the target must not be larger than the source");
  TBitmap32 dst(width, height);
  engine::BoxDownsample32(dst, dst.BoundsRect(), src, src.BoundsRect());
  Save(dst, call.Operand(3));
}

engine::TKernel3x3 ParseKernel(const std::string& text) {
  engine::TKernel3x3 kernel{};
  std::istringstream parts(text);
  size_t n = 0;
  for (std::string part; std::getline(parts, part, ',');) {
    if (n == kernel.size()) throw UsageError("a kernel has nine weights");
    kernel[n++] = static_cast<int>(WholeNumber(part, "a kernel weight", INT32_MIN, INT32_MAX));
  }
  if (n != kernel.size()) throw UsageError("a kernel has nine weights");
  return kernel;
}

void Convolve(const TInvocation& call) {
  const engine::TKernel3x3 kernel = ParseKernel(call.Operand(0));
  const auto divisor = static_cast<uint16_t>(WholeNumber(call.Operand(1), "DIVISOR", 0, 0xFFFF));
  TBitmap32 bitmap = Load(call.Operand(2));
  if (call.Has("--alpha"))
    engine::Convolve3x3WithAlpha(kernel, divisor, bitmap);
  else
    engine::Convolve3x3(kernel, divisor, bitmap);
  Save(bitmap, call.Operand(3));
}

std::unique_ptr<platform::TCustomResampler> ResamplerNamed(const std::string& name) {
  using namespace platform;
  auto kernel = [](std::unique_ptr<TCustomKernel> k) {
    return std::make_unique<TKernelResampler>(std::move(k), kmTableLinear);
  };
  if (name == "nearest") return std::make_unique<TNearestResampler>();
  if (name == "draft") return std::make_unique<TDraftResampler>();
  if (name == "linear") return std::make_unique<TLinearResampler>();
  if (name == "cosine") return kernel(std::make_unique<TCosineKernel>());
  if (name == "spline") return kernel(std::make_unique<TSplineKernel>());
  if (name == "lanczos") return kernel(std::make_unique<TLanczosKernel>());
  if (name == "mitchell") return kernel(std::make_unique<TMitchellKernel>());
  throw UsageError("unknown resampler \"" + name + "\"");
}

void Stretch(const TInvocation& call) {
  const int width = Side(call.Operand(0), "WIDTH");
  const int height = Side(call.Operand(1), "HEIGHT");
  const auto resampler = ResamplerNamed(call.Operand(2));
  const TBitmap32 src = Load(call.Operand(3));
  TBitmap32 dst(width, height);
  platform::StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(),
                            *resampler, platform::dmOpaque);
  Save(dst, call.Operand(4));
}

}  // namespace

const TCommandGroup& BitmapGroup() {
  static const TCommandGroup group{
      "bitmap",
      "rotate, flip, downsample, convolve or stretch a PNG picture",
      false,
      {{"rotate", "left|right|180 IN.png OUT.png", "turn a picture", {}, Rotate},
       {"flip", "horizontal|vertical IN.png OUT.png", "mirror a picture", {}, Flip},
       {"downsample",
        "WIDTH HEIGHT IN.png OUT.png",
        "box-average a picture down to WIDTH x HEIGHT (not larger than IN)",
        {},
        Downsample},
       {"convolve",
        "K1,...,K9 DIVISOR IN.png OUT.png",
        "filter a picture with a 3 x 3 kernel in row order",
        {{"--alpha", "", "filter alpha too"}},
        Convolve},
       {"stretch",
        "WIDTH HEIGHT RESAMPLER IN.png OUT.png",
        "resample a picture to WIDTH x HEIGHT; RESAMPLER: nearest, draft, linear, cosine, spline, "
        "lanczos, mitchell",
        {},
        Stretch}}};
  return group;
}

}  // namespace pbtool
