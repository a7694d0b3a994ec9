/*
 * Turns pictures into sRGB by building a Little CMS transform from an ICC profile's bytes and
 * running the pixels through it. The colour space the profile declares picks the route: RGB rows
 * are transformed in place, grey reads one byte per pixel of a bitmap whose channels agree, and
 * CMYK starts again from the ink values in the stream. DecodeThroughEmbeddedProfile joins the
 * routes: it reads the profile first, then either hands the stream to DecodeCmykToSrgb or decodes
 * and calls ConvertBitmapToSrgb. A profile that does not open ends in false before any picture is
 * decoded.
 */
#include "foundation/images/color_management.h"

#include <lcms2.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "foundation/images/icc_profile.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/images/tiff_files.h"

namespace foundation {
namespace {

// A Little CMS profile handle is a plain void pointer. unique_ptr skips the deleter for null, so a
// failed open needs no special care.
struct TProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

struct TTransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TTransform = std::unique_ptr<void, TTransformDeleter>;

TProfile OpenProfile(const std::vector<uint8_t>& bytes) {
  // The data() of an empty vector may be null, so no bytes give the same null result as bytes the
  // library refuses.
  if (bytes.empty()) return nullptr;
  return TProfile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
}

// Little CMS needs the profiles only while it creates the transform, so srgb may close on return
// and the caller's input may close before the transform is used.
TTransform ToSrgb(const TProfile& input, cmsUInt32Number inputFormat, cmsUInt32Number flags) {
  const TProfile srgb(cmsCreate_sRGBProfile());
  return TTransform(cmsCreateTransform(input.get(), inputFormat, srgb.get(), TYPE_BGRA_8,
                                       INTENT_PERCEPTUAL, flags));
}

TTransform ToSrgb(const std::vector<uint8_t>& bytes, cmsColorSpaceSignature space,
                  cmsUInt32Number inputFormat, cmsUInt32Number flags) {
  const TProfile input = OpenProfile(bytes);
  // The pixel format has to match the profile's channels, so a profile of another colour space
  // counts as unusable, like one that does not open.
  if (!input || cmsGetColorSpace(input.get()) != space) return nullptr;
  return ToSrgb(input, inputFormat, flags);
}

bool IsGrey(const platform::TBitmap32& bitmap) {
  const platform::TColor32* pixel = bitmap.Bits();
  return std::all_of(pixel, pixel + size_t(bitmap.Width()) * size_t(bitmap.Height()),
                     [](platform::TColor32 c) {
                       // Blue is compared with green and red, and alpha is ignored: 0x80404040 is
                       // grey, 0x80404041 is not and ends the scan.
                       return (c & 0xFF) == (c >> 8 & 0xFF) && (c & 0xFF) == (c >> 16 & 0xFF);
                     });
}

// Each row goes through a spare one: the grey input reads one byte of every pixel (its blue) and
// the ink input all four, and alpha comes back from the input row (opaque for ink).
void RowsToSrgb(void* transform, platform::TBitmap32& bitmap, bool keepAlpha) {
  std::vector<platform::TColor32> row(size_t(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    platform::TColor32* pixels = bitmap.ScanLine(y);
    cmsDoTransform(transform, pixels, row.data(), cmsUInt32Number(row.size()));
    // The transforms used here carry no alpha over, so the top byte of the spare row is masked
    // off. If grey 0x40 becomes 0x46, the pixel 0x80404040 is stored as 0x80464646 with keepAlpha
    // and as 0xFF464646 without it.
    for (size_t x = 0; x < row.size(); ++x)
      pixels[x] = (row[x] & 0x00FFFFFFu) | (keepAlpha ? pixels[x] & 0xFF000000u : 0xFF000000u);
  }
}

// Grey samples one byte in every four: the other three bytes of a pixel ride along as extras.
constexpr cmsUInt32Number kGreyOfBgra =
    COLORSPACE_SH(PT_GRAY) | CHANNELS_SH(1) | BYTES_SH(1) | EXTRA_SH(3);

// The ink of a CMYK JPEG or TIFF at the stream's position; false when it holds none.
bool LoadInk(platform::TStream& stream, platform::TBitmap32& bitmap, int scaleDenominator) {
  // The scale reaches only the JPEG loader; a TIFF is loaded without one.
  switch (TPictureDecoder::Sniff(stream)) {
    case TPictureFormat::pfJpeg:
      return engine::LoadJpegStreamToInk(stream, bitmap, scaleDenominator);
    case TPictureFormat::pfTiff:
      return LoadTiffStreamToInk(stream, bitmap);
    default:
      return false;
  }
}

}  // namespace

bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile) {
  if (bitmap.Empty()) return false;
  const TProfile input = OpenProfile(profile);
  if (!input) return false;
  const cmsColorSpaceSignature space = cmsGetColorSpace(input.get());
  if (space == cmsSigRgbData) {
    // The flag copies the fourth byte from input to output. Both formats take four bytes a pixel,
    // so a row can be its own destination.
    const TTransform transform = ToSrgb(input, TYPE_BGRA_8, cmsFLAGS_COPY_ALPHA);
    if (!transform) return false;
    for (int y = 0; y < bitmap.Height(); ++y)
      cmsDoTransform(transform.get(), bitmap.ScanLine(y), bitmap.ScanLine(y),
                     cmsUInt32Number(bitmap.Width()));
    return true;
  }
  // A grey transform reads only the blue byte, so a coloured bitmap would lose its red and green.
  // Other colour spaces, CMYK among them, are refused here too.
  if (space != cmsSigGrayData || !IsGrey(bitmap)) return false;
  const TTransform transform = ToSrgb(input, kGreyOfBgra, 0);
  if (!transform) return false;
  RowsToSrgb(transform.get(), bitmap, true);
  return true;
}

bool DecodeCmykToSrgb(platform::TStream& stream, platform::TBitmap32& bitmap,
                      const std::vector<uint8_t>& profile, int scaleDenominator) {
  // Built before the stream is touched, so an unsuitable profile costs no decode and leaves the
  // position alone.
  const TTransform transform = ToSrgb(profile, cmsSigCmykData, TYPE_CMYK_8, 0);
  if (!transform) return false;
  const int64_t start = stream.Position();
  try {
    if (!LoadInk(stream, bitmap, scaleDenominator)) return false;
  } catch (const std::runtime_error&) {
    stream.SetPosition(start);
    return false;
  }
  RowsToSrgb(transform.get(), bitmap, false);
  return true;
}

bool DecodeThroughEmbeddedProfile(platform::TStream& stream, platform::TBitmap32& bitmap,
                                  int scaleDenominator) {
  std::vector<uint8_t> profile;
  if (!ReadEmbeddedIccProfile(stream, profile)) return false;
  const TProfile input = OpenProfile(profile);
  if (!input) return false;
  const cmsColorSpaceSignature space = cmsGetColorSpace(input.get());
  // Has to be settled before the ordinary decode, whose result is RGB and no longer holds the ink.
  if (space == cmsSigCmykData) return DecodeCmykToSrgb(stream, bitmap, profile, scaleDenominator);
  if (space != cmsSigRgbData && space != cmsSigGrayData) return false;
  TPictureSize size;
  TPictureDecoder::Decode(stream, bitmap, size, scaleDenominator);
  // The result is not passed on. When a grey profile meets a coloured picture, the bitmap keeps
  // its decoded colours and true still tells the caller that it holds the picture.
  ConvertBitmapToSrgb(bitmap, profile);
  return true;
}

}  // namespace foundation
