#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/resources/dtp_resource.h"

namespace engine {

// One registry entry: a resource class by the name its XML stores in "ClassName".
struct TResourceClassHolder {
  std::string ClassName;
  std::function<std::unique_ptr<TdtpResource>()> Create;
};

// A class already registered under the same name is ignored.
void RegisterResourceClass(TResourceClassHolder holder);

template <typename T>
void RegisterResourceClass() {
  RegisterResourceClass({T::kClassName, [] { return std::make_unique<T>(); }});
}

// The class registered under exactly this name; nullptr when none is.
const TResourceClassHolder* FindResourceClass(const std::string& className);

// Registers the engine's resource classes, once at start-up.
void InitResourceClasses();

}  // namespace engine
