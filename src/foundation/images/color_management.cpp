#include "foundation/images/color_management.h"

#include <lcms2.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/raster/jpeg_helpers.h"
#include "foundation/images/picture_decoder.h"

namespace foundation {
namespace {

struct TProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using TProfile = std::unique_ptr<void, TProfileCloser>;

struct TTransformDeleter {
  void operator()(void* transform) const { cmsDeleteTransform(transform); }
};
using TTransform = std::unique_ptr<void, TTransformDeleter>;

TProfile InputProfile(const std::vector<uint8_t>& bytes, cmsColorSpaceSignature space) {
  TProfile profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
  if (profile && cmsGetColorSpace(profile.get()) != space) profile.reset();
  return profile;
}

TTransform ToSrgb(const std::vector<uint8_t>& profile, cmsColorSpaceSignature space,
                  cmsUInt32Number inputFormat, cmsUInt32Number flags) {
  if (profile.empty()) return nullptr;
  const TProfile input = InputProfile(profile, space);
  if (!input) return nullptr;
  const TProfile srgb(cmsCreate_sRGBProfile());
  return TTransform(cmsCreateTransform(input.get(), inputFormat, srgb.get(), TYPE_BGRA_8,
                                       INTENT_PERCEPTUAL, flags));
}

// The pixels hold ink (C, M, Y, K bytes); each row goes through a spare one.
void InkToSrgb(void* transform, platform::TBitmap32& bitmap) {
  std::vector<platform::TColor32> row(size_t(bitmap.Width()));
  for (int y = 0; y < bitmap.Height(); ++y) {
    cmsDoTransform(transform, bitmap.ScanLine(y), row.data(), cmsUInt32Number(row.size()));
    platform::TColor32* out = bitmap.ScanLine(y);
    for (size_t x = 0; x < row.size(); ++x) out[x] = row[x] | 0xFF000000u;
  }
}

}  // namespace

// The decoders hand RGB, grey and CMYK pictures over as RGB: only an RGB profile describes them.
bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile) {
  if (bitmap.Empty()) return false;
  const TTransform transform = ToSrgb(profile, cmsSigRgbData, TYPE_BGRA_8, cmsFLAGS_COPY_ALPHA);
  if (!transform) return false;
  for (int y = 0; y < bitmap.Height(); ++y)
    cmsDoTransform(transform.get(), bitmap.ScanLine(y), bitmap.ScanLine(y),
                   cmsUInt32Number(bitmap.Width()));
  return true;
}

bool DecodeCmykJpegToSrgb(platform::TStream& stream, platform::TBitmap32& bitmap,
                          const std::vector<uint8_t>& profile) {
  const TTransform transform = ToSrgb(profile, cmsSigCmykData, TYPE_CMYK_8, 0);
  if (!transform) return false;
  const int64_t start = stream.Position();
  try {
    if (TPictureDecoder::Sniff(stream) != TPictureFormat::pfJpeg ||
        !engine::LoadJpegStreamToInk(stream, bitmap))
      return false;
  } catch (const std::runtime_error&) {
    stream.SetPosition(start);
    return false;
  }
  InkToSrgb(transform.get(), bitmap);
  return true;
}

}  // namespace foundation
