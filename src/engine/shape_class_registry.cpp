/*
 * Maps class names to factories for shapes; the first registration of a name wins, and a lookup
 * that finds none yields the base shape instead of failing.
 */
#include "engine/shape_class_registry.h"

#include <algorithm>
#include <vector>

#include "engine/dtp_group_shape.h"

namespace engine {

namespace {

std::vector<TShapeClassHolder>& Registry() {
  static std::vector<TShapeClassHolder> registry;
  return registry;
}

// Kept apart from the registry, so the fallback works even before InitShapeClasses has run.
const TShapeClassHolder& BaseClass() {
  static const TShapeClassHolder base{TdtpShape::kClassName,
                                      [] { return std::make_unique<TdtpShape>(); }};
  return base;
}

}  // namespace

void RegisterShapeClass(TShapeClassHolder holder) {
  std::vector<TShapeClassHolder>& registry = Registry();
  const bool known = std::any_of(registry.begin(), registry.end(),
                                 [&](const auto& h) { return h.ClassName == holder.ClassName; });
  if (!known) registry.push_back(std::move(holder));
}

// A reference to a registered entry holds only until the next new class is registered, since the
// vector may move its entries.
const TShapeClassHolder& FindShapeClass(const std::string& className) {
  for (const TShapeClassHolder& holder : Registry())
    if (holder.ClassName == className) return holder;
  return BaseClass();
}

void InitShapeClasses() {
  // The page joins here, after the base, as it is built.
  RegisterShapeClass<TdtpShape>();
  RegisterShapeClass<TdtpEffectShape>();
  RegisterShapeClass<TdtpGroupShape>();
}

}  // namespace engine
