// pbtool bitmap rotate left|right|180 IN.png OUT.png
// pbtool bitmap flip horizontal|vertical IN.png OUT.png
// pbtool bitmap downsample WIDTH HEIGHT IN.png OUT.png     box average (not larger than IN)
// pbtool bitmap convolve K1,...,K9 DIVISOR [--alpha] IN.png OUT.png
//                                   3 x 3 kernel in row order; --alpha filters alpha too
// pbtool bitmap stretch WIDTH HEIGHT RESAMPLER IN.png OUT.png
//                                   RESAMPLER: nearest, draft, linear, cosine, spline, lanczos,
//                                   mitchell
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "commands.h"
#include "engine/pixels/bitmap_utils.h"
#include "engine/pixels/convolution.h"
#include "engine/raster/png_helpers.h"
#include "platform/file_stream.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace pbtool {
namespace {

using platform::TBitmap32;

TBitmap32 Load(const std::string& path) {
  TBitmap32 bitmap;
  platform::TFileStream stream(path, platform::TFileMode::fmOpenRead);
  engine::ReadPngToBitmap32(stream, bitmap);
  return bitmap;
}

int Save(const TBitmap32& bitmap, const std::string& path) {
  engine::SaveBitmap32ToPngFile(bitmap, path, true, 6);
  std::printf("%s: %d x %d\n", path.c_str(), bitmap.Width(), bitmap.Height());
  return 0;
}

int Integer(const std::string& text) {
  size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
  }
  if (used == 0 || used != text.size()) throw UsageError{"not a number: " + text};
  return value;
}

void NeedArgs(const Args& args, size_t count, const char* usage) {
  if (args.size() != count) throw UsageError{std::string("usage: pbtool bitmap ") + usage};
}

int Rotate(const Args& args) {
  NeedArgs(args, 4, "rotate left|right|180 IN.png OUT.png");
  TBitmap32 bitmap = Load(args[2]);
  if (args[1] == "left")
    engine::RotateBitmap32Left(bitmap);
  else if (args[1] == "right")
    engine::RotateBitmap32Right(bitmap);
  else if (args[1] == "180")
    engine::RotateBitmap32By180(bitmap);
  else
    throw UsageError{"unknown rotation \"" + args[1] + "\""};
  return Save(bitmap, args[3]);
}

int Flip(const Args& args) {
  NeedArgs(args, 4, "flip horizontal|vertical IN.png OUT.png");
  TBitmap32 bitmap = Load(args[2]);
  if (args[1] == "horizontal")
    engine::FlipBitmap32Horizontal(bitmap);
  else if (args[1] == "vertical")
    engine::FlipBitmap32Vertical(bitmap);
  else
    throw UsageError{"unknown flip \"" + args[1] + "\""};
  return Save(bitmap, args[3]);
}

int Downsample(const Args& args) {
  NeedArgs(args, 5, "downsample WIDTH HEIGHT IN.png OUT.png");
  const TBitmap32 src = Load(args[3]);
  TBitmap32 dst(Integer(args[1]), Integer(args[2]));
  if (dst.Width() > src.Width() || dst.Height() > src.Height())
    throw std::runtime_error("downsample: the target must not be larger than the source");
  engine::BoxDownsample32(dst, dst.BoundsRect(), src, src.BoundsRect());
  return Save(dst, args[4]);
}

engine::TKernel3x3 ParseKernel(const std::string& text) {
  engine::TKernel3x3 kernel{};
  std::istringstream parts(text);
  size_t n = 0;
  for (std::string part; std::getline(parts, part, ',');) {
    if (n == kernel.size()) throw UsageError{"a kernel has nine weights"};
    kernel[n++] = Integer(part);
  }
  if (n != kernel.size()) throw UsageError{"a kernel has nine weights"};
  return kernel;
}

int Convolve(const Args& args) {
  const bool alpha = args.size() == 6 && args[3] == "--alpha";
  if (!alpha) NeedArgs(args, 5, "convolve K1,...,K9 DIVISOR [--alpha] IN.png OUT.png");
  const engine::TKernel3x3 kernel = ParseKernel(args[1]);
  const int divisor = Integer(args[2]);
  if (divisor < 0 || divisor > 0xFFFF) throw UsageError{"the divisor is 0..65535"};
  TBitmap32 bitmap = Load(args[args.size() - 2]);
  if (alpha)
    engine::Convolve3x3WithAlpha(kernel, static_cast<uint16_t>(divisor), bitmap);
  else
    engine::Convolve3x3(kernel, static_cast<uint16_t>(divisor), bitmap);
  return Save(bitmap, args.back());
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
  throw UsageError{"unknown resampler \"" + name + "\""};
}

int Stretch(const Args& args) {
  NeedArgs(args, 6, "stretch WIDTH HEIGHT RESAMPLER IN.png OUT.png");
  const auto resampler = ResamplerNamed(args[3]);
  const TBitmap32 src = Load(args[4]);
  TBitmap32 dst(Integer(args[1]), Integer(args[2]));
  platform::StretchTransfer(dst, dst.BoundsRect(), dst.BoundsRect(), src, src.BoundsRect(),
                            *resampler, platform::dmOpaque);
  return Save(dst, args[5]);
}

}  // namespace

int RunBitmap(const Args& args) {
  if (args.empty())
    throw UsageError{"bitmap needs a subcommand: rotate, flip, downsample, convolve, stretch"};
  const std::string& sub = args[0];
  if (sub == "rotate") return Rotate(args);
  if (sub == "flip") return Flip(args);
  if (sub == "downsample") return Downsample(args);
  if (sub == "convolve") return Convolve(args);
  if (sub == "stretch") return Stretch(args);
  throw UsageError{"unknown bitmap subcommand \"" + sub + "\""};
}

}  // namespace pbtool
