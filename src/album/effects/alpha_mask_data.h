/*
 * Holds the parameters that choose a mask picture and switch it on. It only stores them; the
 * effects notice a new name at their next painting.
 */
#pragma once

#include <cstdint>
#include <string>

#include "album/effects/fx_data_of.h"

namespace album {

// The mask picture's file name and active (0 off).
class TAlphaMaskData : public TFXDataOf<TAlphaMaskData> {
 public:
  explicit TAlphaMaskData(std::string mascara = {}, int32_t active = 0)
      : FMascara(std::move(mascara)), FActive(active) {}

  const std::vector<std::string>& Names() const override;
  int32_t active() const { return FActive; }
  void Setactive(int32_t value) { FActive = value; }
  const std::string& mascara() const { return FMascara; }
  // Unlike the setter of TAlphaFrameData, this calls no handler and loads nothing.
  void Setmascara(const std::string& value) { FMascara = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  std::string FMascara;
  int32_t FActive;
};

}  // namespace album
