#pragma once

#include <string>

#include "engine/document/rs_base_ruler.h"

namespace engine {

// Fills the corner where a horizontal and a vertical ruler meet and names their unit.
class TRsRulerCorner : public TRsBaseRuler {
 public:
  TRsRulerCorner();

  TCornerPos Position() const { return FPosition; }
  void SetPosition(TCornerPos value) { Store(FPosition, value); }
  const std::string& UnitText() const { return FUnitText; }

  // Also sets the unit text and the hint.
  void SetUnits(TRulerUnit value) override;
  void Paint(platform::TBitmap32& bitmap) override;

 private:
  TCornerPos FPosition = cpLeftTop;
  std::string FUnitText = "cm";
};

}  // namespace engine
