#include "foundation/images/color_management.h"

#include <lcms2.h>

#include <memory>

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

// Only RGB profiles describe the decoded pixels (grey and CMYK pictures arrive as RGB).
TProfile InputProfile(const std::vector<uint8_t>& bytes) {
  TProfile profile(cmsOpenProfileFromMem(bytes.data(), cmsUInt32Number(bytes.size())));
  if (profile && cmsGetColorSpace(profile.get()) != cmsSigRgbData) profile.reset();
  return profile;
}

}  // namespace

bool ConvertBitmapToSrgb(platform::TBitmap32& bitmap, const std::vector<uint8_t>& profile) {
  if (profile.empty() || bitmap.Empty()) return false;
  const TProfile input = InputProfile(profile);
  if (!input) return false;
  const TProfile srgb(cmsCreate_sRGBProfile());
  const TTransform transform(cmsCreateTransform(input.get(), TYPE_BGRA_8, srgb.get(), TYPE_BGRA_8,
                                                INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
  if (!transform) return false;
  for (int y = 0; y < bitmap.Height(); ++y)
    cmsDoTransform(transform.get(), bitmap.ScanLine(y), bitmap.ScanLine(y),
                   cmsUInt32Number(bitmap.Width()));
  return true;
}

}  // namespace foundation
