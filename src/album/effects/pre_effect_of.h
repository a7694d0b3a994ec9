#pragma once

#include <memory>

#include "album/effects/pre_effect.h"

namespace album {

// The virtual constructor every pre-effect class shares.
template <class T>
class TPreEffectOf : public TPreEffect {
 public:
  const char* ClassName() const override { return T::kClassName; }
  std::unique_ptr<TPreEffect> NewInstance() const override { return std::make_unique<T>(); }

 protected:
  using TPreEffect::TPreEffect;
};

}  // namespace album
