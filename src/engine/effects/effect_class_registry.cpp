/*
 * Maps stored class names to functions that create the effects. Start-up fills the list through
 * RegisterEffectClass, and lookups then scan it, falling back to the plain base effect.
 */
#include "engine/effects/effect_class_registry.h"

#include <algorithm>
#include <vector>

#include "engine/effects/dtp_alpha_to_color_effect.h"
#include "engine/effects/dtp_frame_effect.h"
#include "engine/effects/dtp_gradient_effect.h"
#include "engine/effects/dtp_shadow_effect.h"
#include "engine/effects/dtp_texture_effect.h"

namespace engine {

namespace {

// Built on first use, so registration does not depend on the order in which static objects are
// initialised.
std::vector<TEffectClassHolder>& Registry() {
  static std::vector<TEffectClassHolder> registry;
  return registry;
}

// Kept apart from the list, so the fallback works even while the list is empty.
const TEffectClassHolder& BaseClass() {
  static const TEffectClassHolder base{TdtpEffect::kClassName, 0,
                                       [] { return std::make_unique<TdtpEffect>(); }};
  return base;
}

}  // namespace

void RegisterEffectClass(TEffectClassHolder holder) {
  std::vector<TEffectClassHolder>& registry = Registry();
  const bool known = std::any_of(registry.begin(), registry.end(),
                                 [&](const auto& h) { return h.ClassName == holder.ClassName; });
  if (!known) registry.push_back(std::move(holder));
}

// A reference to a list entry holds only until a later registration makes the vector grow.
const TEffectClassHolder& FindEffectClass(const std::string& className) {
  for (const TEffectClassHolder& holder : Registry())
    if (holder.ClassName == className) return holder;
  return BaseClass();
}

void InitEffectClasses() {
  RegisterEffectClass<TdtpEffect>(0);
  RegisterEffectClass<TdtpGradientEffect>(1);
  RegisterEffectClass<TdtpAlphaToColorEffect>(1);
  RegisterEffectClass<TdtpTextureEffect>(1);
  RegisterEffectClass<TdtpShadowEffect>(1);
  RegisterEffectClass<TdtpFrameEffect>(1);
}

}  // namespace engine
