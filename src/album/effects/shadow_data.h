#pragma once

#include "album/effects/fx_data_of.h"
#include "platform/color32.h"

namespace album {

class TShadow;

// A view onto its drop shadow: reading a value gives the shadow's and remembers it, writing one
// remembers it and sets it on the shadow (with the shadow's undo step). A copy without an owner
// (an undo state) works on the remembered values alone; Assign takes the five values and leaves
// Enabled alone.
class TShadowData : public TFXDataOf<TShadowData> {
 public:
  explicit TShadowData(TShadow* owner = nullptr);

  const std::vector<std::string>& Names() const override;
  float Blur() const;
  void SetBlur(float value);
  float Intensity() const;
  void SetIntensity(float value);
  float DeltaX() const;
  void SetDeltaX(float value);
  float DeltaY() const;
  void SetDeltaY(float value);
  platform::TColor Color() const;
  void SetColor(platform::TColor value);
  bool Enabled() const;
  void SetEnabled(bool value);

 protected:
  const std::vector<TFXProperty>& Properties() const override;

 private:
  TShadow* FOwner;
  mutable float FBlur;
  mutable float FIntensity;
  mutable float FDeltaX;
  mutable float FDeltaY;
  mutable platform::TColor FColor;
  bool FEnabled = true;
};

}  // namespace album
