/*
 * Keeps a list of effect classes looked up by name. The first registration of a name wins, and an
 * unknown name yields the base effect's holder, so lookup always returns a usable reference.
 */
#include "engine/effect_class_registry.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation.
std::vector<TEffectClassHolder>& Registry() {
  static std::vector<TEffectClassHolder> registry;
  return registry;
}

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

// A later registration may move the vector's elements, so do not keep the reference across one.
const TEffectClassHolder& FindEffectClass(const std::string& className) {
  for (const TEffectClassHolder& holder : Registry())
    if (holder.ClassName == className) return holder;
  return BaseClass();
}

void InitEffectClasses() { RegisterEffectClass<TdtpEffect>(0); }

}  // namespace engine
