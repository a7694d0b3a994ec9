#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "album/effects/fx_data_of.h"

namespace album {

// The frame picture's file name, active (0 off) and double (a two-frame picture). Writing the
// name tells OnChange first, so that whoever holds the parameters loads the new picture.
class TAlphaFrameData : public TFXDataOf<TAlphaFrameData> {
 public:
  explicit TAlphaFrameData(std::string mascara = {}, int32_t active = 0, bool isDouble = false)
      : FMascara(std::move(mascara)), FActive(active), FDouble(isDouble) {}

  const std::vector<std::string>& Names() const override;
  int32_t active() const { return FActive; }
  void Setactive(int32_t value) { FActive = value; }
  const std::string& mascara() const { return FMascara; }
  void Setmascara(const std::string& value);
  bool isDouble() const { return FDouble; }
  void SetisDouble(bool value) { FDouble = value; }

  std::function<void(TAlphaFrameData& data, const std::string& name)> OnChange;

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  std::string FMascara;
  int32_t FActive;
  bool FDouble;
};

}  // namespace album
