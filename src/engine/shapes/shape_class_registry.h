#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/shapes/dtp_shape.h"

namespace engine {

// One registry entry: a shape class by the exact name that saved XML stores.
struct TShapeClassHolder {
  std::string ClassName;
  std::function<std::unique_ptr<TdtpShape>()> Create;
};

// A class already registered under the same name is ignored.
void RegisterShapeClass(TShapeClassHolder holder);

template <typename T>
void RegisterShapeClass() {
  RegisterShapeClass({T::kClassName, [] { return std::make_unique<T>(); }});
}

// The class registered under exactly this name (case-sensitive); TdtpShape's when none is.
const TShapeClassHolder& FindShapeClass(const std::string& className);

// Fills the registry with the engine's own shape classes, in a fixed order, once at start-up.
void InitShapeClasses();

}  // namespace engine
