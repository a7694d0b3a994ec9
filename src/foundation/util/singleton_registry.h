#pragma once

#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace foundation {

class TSingleton;

// The instances of the singleton classes, in order of creation; destroying the registry destroys
// them in reverse order, so a singleton built while another was being built (and used by it)
// outlives it.
class TSingletonRegistry {
 public:
  TSingletonRegistry() = default;
  ~TSingletonRegistry();
  TSingletonRegistry(const TSingletonRegistry&) = delete;
  TSingletonRegistry& operator=(const TSingletonRegistry&) = delete;

  // The registry of the program, destroyed at exit.
  static TSingletonRegistry& Program();

  template <class T>
  T& Get() {
    std::lock_guard lock(FMutex);
    if (TSingleton* found = Find(typeid(T))) return static_cast<T&>(*found);
    std::unique_ptr<T> created(new T());
    T& instance = *created;
    FEntries.emplace_back(typeid(T), std::move(created));
    return instance;
  }

 private:
  TSingleton* Find(std::type_index type) const;

  // Recursive: a singleton's constructor may ask for another one.
  std::recursive_mutex FMutex;
  std::vector<std::pair<std::type_index, std::unique_ptr<TSingleton>>> FEntries;
};

}  // namespace foundation
