#include "persist/production/production_image.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <new>
#include <optional>

#include "album/effects/levels.h"
#include "album/effects/red_eye_correction.h"
#include "engine/raster/dtp_raster.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/jpeg_lossless_crop.h"
#include "engine/raster/raster_registry.h"
#include "foundation/images/color_management.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/image_files.h"
#include "foundation/util/util.h"
#include "packages/package.h"
#include "persist/persist_error.h"
#include "persist/production/production_crop.h"
#include "platform/delphi_math.h"
#include "platform/memory_stream.h"
#include "platform/resamplers.h"
#include "platform/safe_file.h"

namespace persist {
namespace {

namespace fs = std::filesystem;
using platform::TBitmap32;

constexpr const char* kHighResFolder = "IMA_HIGHRES";
constexpr const char* kDecodingPrefix = "xmkproduction:setbshapefitxer:";
constexpr int kBlankSide = 100;
// The turns fall back to a copy of this size when a full-size one cannot be had.
constexpr int kReducedSide = 2500;
constexpr int kReducedLongSideLimit = 5000;
// How far the Lanczos kernel reaches, in source pixels at a scale of one, and the codec's
// largest block, by which a partial decode can differ at its edges.
constexpr double kLanczosRadius = 3;
constexpr int kCodecBlock = 16;

std::string_view Chars(const std::vector<uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Empty when the file cannot be read.
std::vector<uint8_t> ReadWholeFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary | std::ios::ate);
  if (!in) return {};
  std::vector<uint8_t> bytes(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return {};
  return bytes;
}

// The scale a picture of that size is decoded at when a full-size bitmap cannot be had.
int ReducedScale(const engine::TJpegHeader& size) {
  const int shorter = std::min(size.Width, size.Height);
  if (shorter >= 20000) return 8;
  if (shorter >= 12000) return 4;
  if (shorter >= 5000) return 2;
  return 1;
}

// One step of a rotation history: "1" a quarter clockwise, "0" a quarter counter-clockwise,
// "2" top to bottom, "3" left to right; other codes change nothing.
void ApplyRotationCode(TBitmap32& bitmap, const std::string& code) {
  using foundation::TUtil;
  if (code == "1") TUtil::RotateQuarterTurns(bitmap, 1);
  if (code == "0") TUtil::RotateQuarterTurns(bitmap, 3);
  if (code == "2") TUtil::FlipVertical(bitmap);
  if (code == "3") TUtil::FlipHorizontal(bitmap);
}

// A linear copy whose shorter side is kReducedSide, or whose longer side is when the longer
// would then pass kReducedLongSideLimit.
TBitmap32 Reduced(const TBitmap32& bitmap) {
  const double shorter = std::min(bitmap.Width(), bitmap.Height());
  const double longer = std::max(bitmap.Width(), bitmap.Height());
  double scale = kReducedSide / shorter;
  if (longer * scale > kReducedLongSideLimit) scale = kReducedSide / longer;
  const int width = std::max<int>(1, platform::DelphiRound(bitmap.Width() * scale));
  const int height = std::max<int>(1, platform::DelphiRound(bitmap.Height() * scale));
  TBitmap32 reduced(width, height);
  const platform::TRect whole{0, 0, width, height};
  platform::TLinearResampler().Resample(reduced, whole, whole, bitmap,
                                        {0, 0, bitmap.Width(), bitmap.Height()},
                                        [](const platform::TColor32* src, platform::TColor32* dst,
                                           int count) { std::copy(src, src + count, dst); });
  return reduced;
}

template <typename Step>
auto WithDecodingPrefix(Step step) {
  try {
    return step();
  } catch (const std::exception& failure) {
    throw EPersistError(kDecodingPrefix + std::string(failure.what()));
  }
}

}  // namespace

void CreateProductionFile(const fs::path& file, std::string_view bytes) {
  const std::string name = file.string();
  if (!platform::SafeCreateFile(file, bytes))
    throw EPersistError("Error: fichero " + name + " ya existe");
  std::error_code error;
  const uintmax_t size = fs::file_size(file, error);
  if (error || size == 0)
    throw EPersistError("store jpg/jp2 error:" + name +
                        ": filesize=" + std::to_string(error ? 0 : size));
}

TProductionImage::TProductionImage(TProductionImageJob job) : FJob(std::move(job)) {}

TProductionImage::TResult TProductionImage::Render(const TNextOutput& nextOutput) {
  TBitmap32 canvas;
  return Render(nextOutput, canvas);
}

TProductionImage::TResult TProductionImage::Render(const TNextOutput& nextOutput,
                                                   TBitmap32& canvas) {
  const std::optional<platform::TRect> lossless = LosslessCrop();
  return lossless ? RenderLossless(nextOutput, *lossless) : RenderDecoded(nextOutput, canvas);
}

// A picture left empty in the working folder lives on in the project package.
const std::vector<uint8_t>& TProductionImage::SourceBytes() {
  if (FBytesRead) return FSource.Bytes();
  FBytesRead = true;
  std::vector<uint8_t> bytes = ReadWholeFile(FJob.Source);
  std::error_code error;
  if (bytes.empty() && !FJob.PackageFile.empty() && fs::exists(FJob.PackageFile, error) &&
      fs::exists(FJob.Source, error)) {
    try {
      bytes = packages::TPackage::LoadStoreFileToMemory(
                  FJob.PackageFile, FJob.Source.filename().string(), kHighResFolder)
                  ->Bytes();
    } catch (const std::exception&) {
      bytes.clear();  // decoding reports the picture as unreadable
    }
  }
  FSource = platform::TMemoryStream(std::move(bytes));
  return FSource.Bytes();
}

// The readers share the bytes rather than each take a copy of a photo of many megabytes.
platform::TStream& TProductionImage::SourceStream() {
  SourceBytes();
  FSource.SetPosition(0);
  return FSource;
}

// Turns (Rotate) and corrections need the pixels; so does a crop off the MCU grid, which the
// transform could only move.
std::optional<platform::TRect> TProductionImage::LosslessCrop() {
  const TshapeData& shape = FJob.Shape;
  if (!FJob.LosslessAllowed || !FJob.RedEyes.empty() || FJob.AutoLevels ||
      !shape.RotateHistoric.empty() || shape.Rotate != 0)
    return std::nullopt;
  const std::string_view bytes = Chars(SourceBytes());
  if (!engine::LooksLikeJpeg(bytes) || NeedsColourManagement()) return std::nullopt;
  try {
    const engine::TJpegLosslessCrop crop(bytes);
    const TProductionCrop geometry(crop.Width(), crop.Height(), FJob.ShapeWidth, FJob.ShapeHeight,
                                   FJob.PageDpi, shape);
    if (crop.CanCropExactly(geometry.Rect())) return geometry.Rect();
  } catch (const engine::EJPEG&) {
    // a JPEG the transform cannot take is decoded
  }
  return std::nullopt;
}

TProductionImage::TResult TProductionImage::RenderLossless(const TNextOutput& nextOutput,
                                                           const platform::TRect& rect) {
  TResult result;
  result.Lossless = true;
  result.Output = nextOutput();
  CreateProductionFile(result.Output,
                       engine::TJpegLosslessCrop(Chars(SourceBytes())).Crop(rect).Bytes());
  return result;
}

TProductionImage::TResult TProductionImage::RenderDecoded(const TNextOutput& nextOutput,
                                                          TBitmap32& bitmap) {
  TResult result;
  result.Readable = Decode(bitmap);
  if (!result.Readable) {
    bitmap.SetSize(kBlankSide, kBlankSide);
    bitmap.Clear(0xFFFFFFFF);
  }
  // The print keeps no transparency: what shows through is the white of paper.
  if (!FOpaque) foundation::FlattenOnto(bitmap, platform::clWhite32);
  if (!FJob.RedEyes.empty())
    album::ApplyRedEyeList(bitmap, bitmap.Width(), FJob.RedEyes, bitmap.Height());
  Turn(bitmap);
  WithDecodingPrefix([&] {
    const TBitmap32 sized = CropAndSize(bitmap);
    result.Output = nextOutput();
    platform::TMemoryStream encoded;
    try {
      engine::SaveBitmap32ToJpegStream(sized, encoded, kQuality);
    } catch (const std::exception& failure) {
      throw EPersistError("store jpg error:" + result.Output.string() + ": " + failure.what());
    }
    CreateProductionFile(result.Output, Chars(encoded.Bytes()));
  });
  return result;
}

bool TProductionImage::Decode(TBitmap32& bitmap) {
  try {
    if (engine::LooksLikeJpeg(Chars(SourceBytes())))
      DecodeJpeg(bitmap);
    else
      DecodeRaster(bitmap);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// A bitmap too large to be had is decoded again at a reduced scale. A picture with a colour
// profile is decoded through it into sRGB.
void TProductionImage::DecodeJpeg(TBitmap32& bitmap) {
  platform::TStream& stream = SourceStream();
  const engine::TJpegHeader header = engine::ReadJpegHeader(stream);
  const auto decode = [&](int scale) {
    stream.SetPosition(0);
    engine::TJpegImageSize size;
    if (foundation::DecodeThroughEmbeddedProfile(stream, bitmap, scale)) return;
    if (scale == 1 && DecodeCropWindow(stream, header, bitmap)) return;
    engine::LoadJpegStreamToBitmap32(stream, bitmap, size, scale);
  };
  try {
    decode(1);
    return;
  } catch (const platform::ESetsize&) {
  } catch (const std::bad_alloc&) {
  }
  decode(ReducedScale(header));
}

// Only the pixels the resampling reads are decoded: the crop with the kernel's reach and the
// codec's block around it. A picture that is turned or corrected first is decoded whole.
bool TProductionImage::DecodeCropWindow(platform::TStream& stream,
                                        const engine::TJpegHeader& header, TBitmap32& bitmap) {
  if (!FJob.RedEyes.empty() || FJob.AutoLevels || !FJob.Shape.RotateHistoric.empty() ||
      FJob.Shape.Rotate != 0)
    return false;
  TProductionCrop geometry(header.Width, header.Height, FJob.ShapeWidth, FJob.ShapeHeight,
                           FJob.PageDpi, FJob.Shape);
  geometry.CapToPixels(header.Width, header.Height);
  const platform::TRect& rect = geometry.Rect();
  const auto reach = [](int source, int output) {
    return static_cast<int>(std::ceil(kLanczosRadius * std::max(1.0, double(source) / output))) +
           kCodecBlock;
  };
  const int across = reach(rect.Width(), geometry.OutputWidth());
  const int down = reach(rect.Height(), geometry.OutputHeight());
  try {
    if (!engine::LoadJpegStreamWindowToBitmap32(
            stream, bitmap,
            {rect.Left - across, rect.Top - down, rect.Right + across, rect.Bottom + down}))
      return false;
  } catch (const engine::EJPEG&) {
    return false;  // decoded whole, which reports what is wrong
  }
  FOpaque = true;
  return true;
}

// The transform keeps no profile and no CMYK: such a picture is decoded into sRGB instead.
bool TProductionImage::NeedsColourManagement() {
  platform::TStream& stream = SourceStream();
  std::vector<uint8_t> profile;
  if (foundation::ReadEmbeddedIccProfile(stream, profile)) return true;
  try {
    const engine::TJpegHeader header = engine::ReadJpegHeader(stream);
    return header.ColorSpace.IsCMYK || header.IsYCCK;
  } catch (const engine::EJPEG&) {
    return false;  // the transform reports it
  }
}

void TProductionImage::DecodeRaster(TBitmap32& bitmap) {
  const engine::TRasterClass* rasterClass =
      engine::RasterClassForFile(FJob.Source.filename().string());
  if (!rasterClass) throw EPersistError("Formato de imagen desconocido");
  platform::TStream& stream = SourceStream();
  if (foundation::DecodeThroughEmbeddedProfile(stream, bitmap)) return;
  rasterClass->Create()->LoadFromStream(stream, bitmap, 0, {0, 0});
}

// A step that cannot have its working bitmap leaves the picture as it was: the rest goes on
// from that step on a reduced copy, so no step is applied twice.
void TProductionImage::Turn(TBitmap32& bitmap) const {
  bool reduced = false;
  const auto apply = [&](const std::function<void()>& step) {
    try {
      step();
    } catch (const foundation::ESetsize2&) {
      if (reduced) throw;
      reduced = true;
      bitmap = Reduced(bitmap);
      step();
    }
  };
  for (const std::string& code : FJob.Shape.RotateHistoric)
    apply([&] { ApplyRotationCode(bitmap, code); });
  apply([&] { foundation::TUtil::RotateQuarterTurns(bitmap, FJob.Shape.Rotate); });
}

TBitmap32 TProductionImage::CropAndSize(const TBitmap32& bitmap) const {
  TProductionCrop geometry(bitmap.Width(), bitmap.Height(), FJob.ShapeWidth, FJob.ShapeHeight,
                           FJob.PageDpi, FJob.Shape);
  geometry.CapToPixels(bitmap.Width(), bitmap.Height());
  album::TLevelsParams levels;
  if (FJob.AutoLevels) album::ComputeAutoLevels(bitmap, levels);
  TBitmap32 sized;
  sized.SetSizeForOverwrite(geometry.OutputWidth(), geometry.OutputHeight());
  const platform::TRect whole{0, 0, sized.Width(), sized.Height()};
  const platform::TKernelResampler resampler(std::make_unique<platform::TLanczosKernel>(),
                                             platform::kmTableLinear);
  resampler.Resample(sized, whole, whole, bitmap, geometry.Rect(),
                     [](const platform::TColor32* src, platform::TColor32* dst, int count) {
                       std::copy(src, src + count, dst);
                     });
  if (FJob.AutoLevels) album::ApplyLevelsInPlace(sized, levels);
  return sized;
}

}  // namespace persist
