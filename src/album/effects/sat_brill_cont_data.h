/*
 * Carries the three values that TSatBrillCont paints with. The setters store what they are given,
 * without clamping to the ranges.
 */
#pragma once

#include <cstdint>

#include "album/effects/fx_data_of.h"

namespace album {

// Saturation (0..510, neutral 255), brightness and contrast (-50..50, neutral 0).
class TSatBrillContData : public TFXDataOf<TSatBrillContData> {
 public:
  static constexpr int32_t kNeutralSat = 255;

  // The defaults must stay neutral: TSatBrillCont builds its comparison object without arguments,
  // and other defaults would change when the effect operates.
  TSatBrillContData(int32_t sat = kNeutralSat, int32_t brill = 0, int32_t cont = 0)
      : FSat(sat), FBrill(brill), FCont(cont) {}

  const std::vector<std::string>& Names() const override;
  int32_t Sat() const { return FSat; }
  void SetSat(int32_t value) { FSat = value; }
  int32_t Brill() const { return FBrill; }
  void SetBrill(int32_t value) { FBrill = value; }
  int32_t Cont() const { return FCont; }
  void SetCont(int32_t value) { FCont = value; }

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  int32_t FSat;
  int32_t FBrill;
  int32_t FCont;
};

}  // namespace album
