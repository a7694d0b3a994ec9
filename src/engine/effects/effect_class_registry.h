#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/effects/dtp_effect.h"

namespace engine {

// One registry entry: an effect class by the exact name that saved XML stores, and the flag byte
// given at registration (0 for TdtpEffect, 1 for every other class; kept, not read).
struct TEffectClassHolder {
  std::string ClassName;
  uint8_t Flag = 0;
  std::function<std::unique_ptr<TdtpEffect>()> Create;
};

// A class already registered under the same name is ignored.
void RegisterEffectClass(TEffectClassHolder holder);

template <typename T>
void RegisterEffectClass(uint8_t flag) {
  RegisterEffectClass({T::kClassName, flag, [] { return std::make_unique<T>(); }});
}

// The class registered under exactly this name (case-sensitive); TdtpEffect's when none is.
const TEffectClassHolder& FindEffectClass(const std::string& className);

// Fills the registry with the engine's base effect, once at start-up; each concrete effect
// registers itself after it with flag 1.
void InitEffectClasses();

}  // namespace engine
