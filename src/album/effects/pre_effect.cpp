/*
 * Copies parameters between pre-effects and maps saved class names to factories. A pre-effect
 * without a parameter ignores data given to it, whereas assigning from an engine effect raises.
 */
#include "album/effects/pre_effect.h"

#include <array>

#include "album/document/album_error.h"
#include "album/effects/auto_contrast_effect.h"
#include "album/effects/blur_effect.h"
#include "album/effects/emboss_effect.h"
#include "album/effects/stretch_histogram_effect.h"

namespace album {

void TPreEffect::Assign(const TPreEffect& source) {
  if (FParameter && source.FParameter) FParameter->Assign(*source.FParameter);
}

void TPreEffect::SetData(const TFXData& data) {
  if (FParameter) FParameter->Assign(data);
}

void TPreEffect::AssignData(engine::TdtpEffect& /*source*/) {
  throw EAlbumError("Assertion failure");
}

namespace {

// Captures nothing, so the lambda converts to the plain function pointer that the table stores.
template <class T>
constexpr TPreEffectClass ClassOf() {
  return {T::kClassName, [] { return std::unique_ptr<TPreEffect>(std::make_unique<T>()); }};
}

}  // namespace

const TPreEffectClass* PreEffectClassByName(const std::string& className) {
  // Static storage keeps the returned pointers valid after the call. A new class needs its entry
  // here and a larger array size.
  static constexpr std::array<TPreEffectClass, 4> classes = {
      ClassOf<TStretchHistogramEffect>(), ClassOf<TBlurEffect>(), ClassOf<TAutoContrastEffect>(),
      ClassOf<TEmbossEffect>()};
  for (const TPreEffectClass& cls : classes) {
    if (className == cls.Name) return &cls;
  }
  return nullptr;
}

}  // namespace album
