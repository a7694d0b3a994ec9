#pragma once

#include "foundation/util/singleton_registry.h"

namespace foundation {

// Base of the process-wide objects reached through a class-level accessor and built on first
// use. Each class has one instance; all are destroyed at program end, the last created first.
class TSingleton {
 public:
  virtual ~TSingleton() = default;

  // The one instance of T (a descendant of TSingleton), built by its default constructor on
  // the first call. The first calls come from the user-interface thread during start-up.
  template <class T>
  static T& GetInstance() {
    return TSingletonRegistry::Program().Get<T>();
  }

 protected:
  TSingleton() = default;
  TSingleton(const TSingleton&) = delete;
  TSingleton& operator=(const TSingleton&) = delete;
};

}  // namespace foundation
