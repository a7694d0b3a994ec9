/*
 * Loads pictures from files, streams and a photo store into 32-bit bitmaps, and encodes bitmaps as
 * JPEG or TIFF. Thumbnails and other reduced loads pass through DecodeForLongSide, which picks a
 * coarse decode scale, and then Reduce, which makes the exact size. Full loads pass through
 * DecodeFull, which sizes the bitmap and tries the embedded profile before the plain decode. The
 * public loaders differ mainly in how they show failure: an exception, or a fallback bitmap with a
 * flag or zero sizes. The helpers make several decoder calls on one stream without rewinding, so
 * they count on ReadSize and Decode leaving it at the picture's start.
 */
#include "foundation/images/image_files.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/pixels/bitmap_utils.h"
#include "engine/raster/exif_orientation.h"
#include "engine/raster/jpeg_helpers.h"
#include "engine/raster/png_helpers.h"
#include "engine/raster/raster_file.h"
#include "foundation/images/color_management.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/tiff_files.h"
#include "foundation/util/folder_helpers.h"
#include "platform/delphi_math.h"
#include "platform/file_stream.h"
#include "platform/memory_stream.h"
#include "platform/name_case.h"
#include "platform/resamplers.h"
#include "platform/stretch_transfer.h"

namespace foundation {
namespace fs = std::filesystem;
using platform::TBitmap32;
using platform::TStream;

namespace {

constexpr int kFileJpegQuality = 90;

std::unique_ptr<TBitmap32> FallbackBitmap() {
  return std::make_unique<TBitmap32>(kFallbackSide, kFallbackSide);
}

// Box averages when shrinking (the usual case after a reduced decode), linear otherwise.
void Reduce(const TBitmap32& source, TBitmap32& target) {
  // Both sides must shrink or stay equal for the box average; if even one grows, the whole picture
  // is stretched linearly.
  if (target.Width() <= source.Width() && target.Height() <= source.Height()) {
    engine::BoxDownsample32(target, target.BoundsRect(), source, source.BoundsRect());
    return;
  }
  platform::StretchTransfer(target, target.BoundsRect(), target.BoundsRect(), source,
                            source.BoundsRect(), platform::TLinearResampler(), platform::dmOpaque);
}

// Lets every exception out. LoadPreviewBitmap32 and LoadFileThumbnail32 catch the standard ones
// and give the fallback bitmap instead.
std::unique_ptr<TBitmap32> FileThumbnail(const fs::path& fileName, int longSide,
                                         TPictureSize& size) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  return LoadThumbnail32(file, longSide, size);
}

// Sizes the bitmap before decoding, so a size past the cap fails before the codec runs.
void DecodeFull(TStream& stream, TBitmap32& bitmap, bool colourManagement,
                const std::string& zeroSizeMessage) {
  const TPictureSize size = TPictureDecoder::ReadSize(stream);
  if (size.Width == 0 || size.Height == 0) throw EImageFile(zeroSizeMessage);
  try {
    bitmap.SetSize(size.Width, size.Height);
  } catch (const platform::ESetsize& error) {
    // Raised again as the same type, so handlers for ESetsize still match, with the refused size
    // put before the reason.
    throw platform::ESetsize("gdip: bm.setsize(" + std::to_string(size.Width) + "x" +
                             std::to_string(size.Height) + "):" + error.what());
  }
  // False means that no embedded profile applies and the plain decode must follow. An exception
  // from this attempt leaves the function without a second try.
  if (colourManagement && DecodeThroughEmbeddedProfile(stream, bitmap)) return;
  TPictureSize decoded;
  TPictureDecoder::Decode(stream, bitmap, decoded);
}

void SetBlackFallback(TBitmap32& bitmap) {
  bitmap.SetSize(kFallbackSide, kFallbackSide);
  bitmap.Clear(platform::clBlack32);
}

// The extension has to carry its dot: "jpg" without one gives a TIFF. The quality has no effect on
// a TIFF.
void EncodeByExtension(const TBitmap32& bitmap, TStream& stream, const std::string& extension,
                       int quality) {
  if (platform::SameNameNoCase(extension, ".JPG"))
    engine::SaveBitmap32ToJpegStream(bitmap, stream, quality);
  else
    SaveBitmap32ToLzwTiffStream(bitmap, stream);
}

// The stored picture decoded at the smallest JPEG scale that keeps a longer side of longSide.
TBitmap32 DecodeForLongSide(TStream& stream, int longSide, TPictureSize& size) {
  // The caller gets the stored size, not that of the reduced bitmap, and gets it even when the
  // zero check below raises.
  size = TPictureDecoder::ReadSize(stream);
  if (size.Width <= 0 || size.Height <= 0) throw EImageFile("picture has dim 0");
  TBitmap32 decoded;
  TPictureSize stored;
  TPictureDecoder::Decode(stream, decoded, stored,
                          TPictureDecoder::ScaleForLongSide(size, longSide));
  return decoded;
}

}  // namespace

std::unique_ptr<TBitmap32> LoadReducedBitmap32(TStream& stream, int width, int height,
                                               TPictureSize& size) {
  // The longer wanted side sets the scale. For a 4000 x 3000 JPEG wanted at 600 x 450, 1/8 would
  // leave 500, too few, so it decodes at 1/4 to 1000 x 750 and Reduce does the rest. The width and
  // height are taken as given, so keeping the proportion is up to the caller.
  const TBitmap32 decoded = DecodeForLongSide(stream, std::max(width, height), size);
  auto reduced = std::make_unique<TBitmap32>(width, height);
  Reduce(decoded, *reduced);
  return reduced;
}

std::unique_ptr<TBitmap32> LoadThumbnail32(TStream& stream, int longSide, TPictureSize& size) {
  TBitmap32 decoded = DecodeForLongSide(stream, longSide, size);
  const int orientation = TPictureDecoder::ReadOrientation(stream);
  // Turning follows the reduced decode, so fewer pixels move, and precedes the sizing, which needs
  // the upright sides. A 4000 x 3000 JPEG lying on its side, wanted at 250, decodes to 500 x 375
  // and turns to 375 x 500. Its size becomes 3000 x 4000, and the target 188 x 250. Without the
  // swap the target would be 250 x 188 and the picture distorted.
  engine::TurnUpright(decoded, orientation);
  if (engine::OrientationSwapsSides(orientation)) std::swap(size.Width, size.Height);
  const TPictureSize target = ThumbnailSize(size, longSide);
  auto thumbnail = std::make_unique<TBitmap32>(target.Width, target.Height);
  Reduce(decoded, *thumbnail);
  return thumbnail;
}

// Only the background's colour counts; its alpha is not read.
void FlattenOnto(TBitmap32& bitmap, platform::TColor32 background) {
  platform::TColor32* pixel = bitmap.Bits();
  for (size_t i = 0, n = size_t(bitmap.Width()) * size_t(bitmap.Height()); i < n; ++i) {
    const uint32_t a = pixel[i] >> 24;
    // Every pixel of a decoded JPEG is opaque and shows as it is.
    if (a == 255) continue;
    // Adding 127 before the division rounds to the nearest value. A channel of 101 at alpha 128
    // over black gives 12928, then 13055, and divided by 255 that is 51, where cutting off alone
    // would give 50.
    const auto channel = [&](int shift) {
      return ((pixel[i] >> shift & 0xFF) * a + (background >> shift & 0xFF) * (255 - a) + 127) /
             255;
    };
    pixel[i] = 0xFF000000u | channel(16) << 16 | channel(8) << 8 | channel(0);
  }
}

// A very narrow picture keeps one pixel on its short side rather than none.
TPictureSize ThumbnailSize(const TPictureSize& picture, int longSide) {
  // A 2000 x 3 picture at 250 comes to 0.375, which rounds to 0 and is raised to 1. The longer
  // side is the divisor below, so it must not be zero; DecodeForLongSide refuses zero sides before
  // LoadThumbnail32 gets here.
  const auto side = [](double value) { return std::max(1, int(platform::DelphiRound(value))); };
  if (picture.Height < picture.Width)
    return {longSide, side(double(longSide) / picture.Width * picture.Height)};
  return {side(double(picture.Width) * longSide / picture.Height), longSide};
}

TPictureSize FittedSize(const TPictureSize& picture, int boxWidth, int boxHeight) {
  if (picture.Width <= boxWidth && picture.Height <= boxHeight) return picture;
  // The side that fills its share of the box first sets the scale. For 4000 x 3000 in 800 x 800
  // the products are 3200000 and 2400000, so the width takes 800 and the height follows as 600.
  // They are formed in 64 bits because two sides of 50000 already multiply past the range of int.
  const auto side = [](double value) { return std::max(1, int(platform::DelphiRound(value))); };
  // Compared as products: a picture of the box's own proportion takes the box exactly.
  if (int64_t{picture.Width} * boxHeight >= int64_t{picture.Height} * boxWidth)
    return {boxWidth, side(double(picture.Height) * boxWidth / picture.Width)};
  return {side(double(picture.Width) * boxHeight / picture.Height), boxHeight};
}

std::unique_ptr<TBitmap32> LoadPreviewBitmap32(const fs::path& fileName, bool& success) {
  try {
    TPictureSize size;
    auto preview = FileThumbnail(fileName, kPreviewSide, size);
    success = true;
    return preview;
  } catch (const std::exception&) {
    success = false;
    return FallbackBitmap();
  }
}

// The size stays outside the try block only as a local. The caller's width and height are set on
// both paths, so they hold no stale values after a failure.
std::unique_ptr<TBitmap32> LoadFileThumbnail32(const fs::path& fileName, int& width, int& height) {
  TPictureSize size;
  try {
    auto thumbnail = FileThumbnail(fileName, kThumbnailSide, size);
    width = size.Width;
    height = size.Height;
    return thumbnail;
  } catch (const std::exception&) {
    width = 0;
    height = 0;
    return FallbackBitmap();
  }
}

// The width and height are written only once the thumbnail exists, so a failure leaves them as the
// caller had them, unlike LoadFileThumbnail32, which zeroes them.
std::unique_ptr<TBitmap32> LoadStreamThumbnail32(TStream& stream, int& width, int& height) {
  try {
    TPictureSize size;
    auto thumbnail = LoadThumbnail32(stream, kThumbnailSide, size);
    width = size.Width;
    height = size.Height;
    return thumbnail;
  } catch (const std::exception&) {
    throw EImageFile("cannot read stream2");
  }
}

std::unique_ptr<TBitmap32> LoadStoreThumbnail32(IPhotoStore& store, const std::string& pathInStore,
                                                int& width, int& height) {
  std::vector<uint8_t> bytes;
  // The store is read before there is a stream, outside the reach of the handler in
  // LoadStreamThumbnail32, so its errors are given the same text here.
  try {
    bytes = store.ReadFile(pathInStore);
  } catch (const std::exception&) {
    throw EImageFile("cannot read stream2");
  }
  platform::TMemoryStream stream(std::move(bytes));
  return LoadStreamThumbnail32(stream, width, height);
}

bool LoadFileToBitmap32(const fs::path& fileName, TBitmap32& bitmap, bool colourManagement) {
  if (!SafeFileExists(fileName)) throw EImageFile("file " + fileName.string() + " does not exist");
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  DecodeFull(file, bitmap, colourManagement, "file " + fileName.string() + " has dim 0");
  return true;
}

bool LoadFileToBitmap(const fs::path& fileName, TBitmap32& bitmap, bool colourManagement) {
  // Only a missing file gets the black bitmap. One that exists but cannot be decoded raises from
  // LoadFileToBitmap32.
  if (!SafeFileExists(fileName)) {
    SetBlackFallback(bitmap);
    return false;
  }
  LoadFileToBitmap32(fileName, bitmap, colourManagement);
  // Flattening comes after the colour conversion, so the profile applies to the picture's own
  // colours and not to ones already mixed with black.
  FlattenOnto(bitmap, platform::clBlack32);
  return true;
}

bool LoadStreamToBitmap32(TStream* stream, TBitmap32& bitmap, bool colourManagement) {
  if (!stream) throw EImageFile("ist=nil");
  DecodeFull(*stream, bitmap, colourManagement, "stream, dim=0");
  return true;
}

bool LoadStreamToBitmap(TStream* stream, TBitmap32& bitmap, bool colourManagement) {
  // Tested here because LoadStreamToBitmap32 raises for a null stream, while this form answers
  // with the fallback.
  if (!stream) {
    SetBlackFallback(bitmap);
    return false;
  }
  LoadStreamToBitmap32(stream, bitmap, colourManagement);
  FlattenOnto(bitmap, platform::clBlack32);
  return true;
}

bool LoadStreamToBitmapCovering(TStream* stream, TBitmap32& bitmap, int boxWidth, int boxHeight) {
  if (!stream) return LoadStreamToBitmap(stream, bitmap, false);
  const TPictureSize size = TPictureDecoder::ReadSize(*stream);
  // The fitted size only guides the choice of scale. A 4000 x 3000 JPEG in an 800 x 800 box fits
  // as 800 x 600; 1/8 would give 500 and fall short, so it decodes at 1/4 and the bitmap ends up
  // 1000 x 750, larger than the box.
  const TPictureSize fitted = FittedSize(size, boxWidth, boxHeight);
  const int scale = TPictureDecoder::ScaleForLongSide(size, std::max(fitted.Width, fitted.Height));
  // With nothing to gain from a reduced decode, the ordinary path does the work, with its zero
  // check and early sizing. Neither path applies an embedded profile.
  if (scale == 1) return LoadStreamToBitmap(stream, bitmap, false);
  TPictureSize stored;
  TPictureDecoder::Decode(*stream, bitmap, stored, scale);
  FlattenOnto(bitmap, platform::clBlack32);
  return true;
}

int GetPictureOrientation(const fs::path& fileName) {
  try {
    platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
    return TPictureDecoder::ReadOrientation(file);
  } catch (const std::exception&) {
    // A missing or unreadable picture counts as upright, so a caller cannot tell it from one
    // without a tag.
    return engine::kUprightOrientation;
  }
}

void GetImageFileSize(const fs::path& fileName, int& width, int& height) {
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  GetImageStreamSize(file, width, height);
}

// Gives the sides as stored, without regard to orientation: a 4000 x 3000 photo lying on its side
// reports 4000 x 3000 here, while LoadFileThumbnail32 gives 3000 x 4000. Read errors reach the
// caller.
void GetImageStreamSize(TStream& stream, int& width, int& height) {
  const TPictureSize size = TPictureDecoder::ReadSize(stream);
  width = size.Width;
  height = size.Height;
}

void SaveBitmap32ToFile(const TBitmap32& bitmap, const fs::path& fileName,
                        const std::string& extension) {
  // The picture is encoded in memory first, so an encoder that raises does so before the file on
  // disk is touched.
  platform::TMemoryStream encoded;
  EncodeByExtension(bitmap, encoded, extension.empty() ? fileName.extension().string() : extension,
                    kFileJpegQuality);
  engine::WriteRasterFile(fileName, encoded);
}

void SaveBitmap32ToStream(int quality, const TBitmap32& bitmap, TStream& stream,
                          const std::string& extension) {
  // Encodes straight into the caller's stream, with no copy in memory first. The extension is used
  // as given, so an empty one means TIFF here.
  EncodeByExtension(bitmap, stream, extension, quality);
}

}  // namespace foundation
