#pragma once

#include <memory>

#include "album/effects/fx_data.h"

namespace album {

// The virtual constructor and the class test of a parameter class D, derived from Base.
template <class D, class Base = TFXData>
class TFXDataOf : public Base {
 public:
  using Base::Base;

  std::unique_ptr<TFXData> NewInstance() const override { return std::make_unique<D>(); }

 protected:
  bool Accepts(const TFXData& source) const override {
    return dynamic_cast<const D*>(&source) != nullptr;
  }
};

}  // namespace album
