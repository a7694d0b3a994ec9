/*
 * Maps class names to factories for resources, in one list that is built on the first call, so its
 * use does not depend on the initialisation order between source files.
 */
#include "engine/resources/resource_class_registry.h"

#include <algorithm>
#include <vector>

#include "engine/resources/dtp_bitmap_resource.h"

namespace engine {

namespace {

std::vector<TResourceClassHolder>& Registry() {
  static std::vector<TResourceClassHolder> registry;
  return registry;
}

}  // namespace

void RegisterResourceClass(TResourceClassHolder holder) {
  std::vector<TResourceClassHolder>& registry = Registry();
  const bool known = std::any_of(registry.begin(), registry.end(),
                                 [&](const auto& h) { return h.ClassName == holder.ClassName; });
  if (!known) registry.push_back(std::move(holder));
}

// The pointer leads into the vector, so it holds only until the next new class is registered,
// which may move the entries.
const TResourceClassHolder* FindResourceClass(const std::string& className) {
  for (const TResourceClassHolder& holder : Registry())
    if (holder.ClassName == className) return &holder;
  return nullptr;
}

void InitResourceClasses() {
  RegisterResourceClass<TdtpResource>();
  RegisterResourceClass<TdtpBitmapResource>();
}

}  // namespace engine
