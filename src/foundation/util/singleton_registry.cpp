/*
 * Stores singletons in creation order and finds them by exact type.
 */
#include "foundation/util/singleton_registry.h"

#include "foundation/util/singleton.h"

namespace foundation {

// Pops from the back because the vector's own destructor promises no order.
TSingletonRegistry::~TSingletonRegistry() {
  while (!FEntries.empty()) FEntries.pop_back();
}

TSingletonRegistry& TSingletonRegistry::Program() {
  static TSingletonRegistry registry;
  return registry;
}

// Get calls this with FMutex held.
TSingleton* TSingletonRegistry::Find(std::type_index type) const {
  for (const auto& [entryType, instance] : FEntries)
    if (entryType == type) return instance.get();
  return nullptr;
}

}  // namespace foundation
