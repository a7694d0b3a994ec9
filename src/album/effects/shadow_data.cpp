/*
 * Presents a drop shadow's values as parameters. With an owner, reads come from the shadow and
 * writes go to it; without one, the fields here are the values. Remember and Store hold that rule
 * for the five numeric values, while Enabled follows it by hand.
 */
#include "album/effects/shadow_data.h"

#include "album/effects/shadow.h"

namespace album {

namespace {

// The value the owner shows (remembered), or the remembered one without an owner.
template <typename V, typename G>
V Remember(TShadow* owner, V& field, G get) {
  // The field is refreshed even from const getters, which is why the five fields are mutable.
  if (owner) field = (owner->*get)();
  return field;
}

template <typename V, typename S>
void Store(TShadow* owner, V& field, V value, S set) {
  // The field is written first, then the owner. The next read asks the owner again, so what the
  // shadow holds wins over the value kept here.
  field = value;
  if (owner) (owner->*set)(value);
}

}  // namespace

// TShadow passes itself while its own members are still being built. Its engine base is complete
// by then, so only getters of that base may be used here.
TShadowData::TShadowData(TShadow* owner) : FOwner(owner) {
  // The shadow's own values, or the engine's defaults for a copy without one.
  const engine::TdtpShadowEffect defaults;
  const engine::TdtpShadowEffect& source = owner ? *owner : defaults;
  FBlur = source.Blur();
  FIntensity = source.Intensity();
  FDeltaX = source.DeltaX();
  FDeltaY = source.DeltaY();
  FColor = source.Color();
}

const std::vector<std::string>& TShadowData::Names() const {
  static const std::vector<std::string> names = {"Blur",   "Intensity", "deltaX",
                                                 "deltaY", "color",     "enabled"};
  return names;
}

float TShadowData::Blur() const { return Remember(FOwner, FBlur, &TShadow::Blur); }
void TShadowData::SetBlur(float value) { Store(FOwner, FBlur, value, &TShadow::SetBlur); }
float TShadowData::Intensity() const { return Remember(FOwner, FIntensity, &TShadow::Intensity); }
void TShadowData::SetIntensity(float value) {
  Store(FOwner, FIntensity, value, &TShadow::SetIntensity);
}
float TShadowData::DeltaX() const { return Remember(FOwner, FDeltaX, &TShadow::DeltaX); }
void TShadowData::SetDeltaX(float value) { Store(FOwner, FDeltaX, value, &TShadow::SetDeltaX); }
float TShadowData::DeltaY() const { return Remember(FOwner, FDeltaY, &TShadow::DeltaY); }
void TShadowData::SetDeltaY(float value) { Store(FOwner, FDeltaY, value, &TShadow::SetDeltaY); }
platform::TColor TShadowData::Color() const { return Remember(FOwner, FColor, &TShadow::Color); }
void TShadowData::SetColor(platform::TColor value) {
  Store(FOwner, FColor, value, &TShadow::SetColor);
}

// Unlike the other values, reading this does not refresh the field: FEnabled keeps what was last
// written through SetEnabled, or true.
bool TShadowData::Enabled() const { return FOwner ? FOwner->Enabled() : FEnabled; }

void TShadowData::SetEnabled(bool value) {
  FEnabled = value;
  if (FOwner) FOwner->SetEnabled(value);
}

const std::vector<TFXProperty>& TShadowData::Properties() const {
  using D = TShadowData;
  // The names here are matched to accessors, so each row must pair a getter with its own setter.
  // The false on Enabled sets it apart from the five values that Assign copies.
  static const std::vector<TFXProperty> properties = {
      FXProperty("Blur", &D::Blur, &D::SetBlur),
      FXProperty("Intensity", &D::Intensity, &D::SetIntensity),
      FXProperty("DeltaX", &D::DeltaX, &D::SetDeltaX),
      FXProperty("DeltaY", &D::DeltaY, &D::SetDeltaY),
      FXProperty("Color", &D::Color, &D::SetColor),
      FXProperty("Enabled", &D::Enabled, &D::SetEnabled, false)};
  return properties;
}

}  // namespace album
