#pragma once

#include <cstdint>

#include "album/effects/fx_data_of.h"

namespace album {

// One integer parameter: the blur strength, the strength of a pre-effect.
class TInteger : public TFXDataOf<TInteger> {
 public:
  explicit TInteger(int32_t value = 0) : FValue(value) {}

  const std::vector<std::string>& Names() const override;
  int32_t value() const { return FValue; }
  void Setvalue(int32_t value) { FValue = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  int32_t FValue;
};

}  // namespace album
