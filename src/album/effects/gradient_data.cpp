/*
 * Holds the parameters of a gradient and passes them on to an engine gradient when there is one.
 * The setters go through Write, which stores the value in the object's own field and hands it to
 * the owner; the getters go through Read, which prefers the owner's value. Text access, copying
 * and comparison in TFXData reach these same getters and setters through the table in Properties.
 */
#include "album/effects/gradient_data.h"

namespace album {

namespace {

using engine::TdtpGradientEffect;

// The field may be stale when the engine gradient was changed directly, so it counts only without
// an owner.
template <typename V, typename G>
V Read(const TdtpGradientEffect* owner, V field, G get) {
  return owner ? static_cast<V>((owner->*get)()) : field;
}

// Without an owner, as in an object from NewInstance, the field is the only store.
template <typename V, typename S>
void Write(TdtpGradientEffect* owner, V& field, V value, S set) {
  field = value;
  if (owner) (owner->*set)(value);
}

}  // namespace

// The pointer is only borrowed: the gradient must outlive any use of the accessors. Constructing
// the object already overwrites the gradient's six values.
TGradientData::TGradientData(TdtpGradientEffect* owner) : FOwner(owner) {
  // The album's gradient starts from these, whatever the engine's own defaults.
  SetpaletteMethod(engine::pmTwoColors);
  SetColor1(kDefaultColor1);
  SetColor2(0);
  SetPreset(0);
  SetDirection(0);
  SetFillMethod(0);
}

const std::vector<std::string>& TGradientData::Names() const {
  // Lower case is enough, since the lookup ignores case; a name without an entry in Properties
  // would make GetProperty raise.
  static const std::vector<std::string> names = {"palettemethod", "color1",    "color2",
                                                 "preset",        "direction", "fillmethod"};
  return names;
}

engine::TdtpPaletteMethodType TGradientData::paletteMethod() const {
  return Read(FOwner, FPaletteMethod, &TdtpGradientEffect::PaletteMethod);
}
void TGradientData::SetpaletteMethod(engine::TdtpPaletteMethodType value) {
  Write(FOwner, FPaletteMethod, value, &TdtpGradientEffect::SetPaletteMethod);
}
platform::TColor32 TGradientData::Color1() const {
  return Read(FOwner, FColor1, &TdtpGradientEffect::Color1);
}
void TGradientData::SetColor1(platform::TColor32 value) {
  Write(FOwner, FColor1, value, &TdtpGradientEffect::SetColor1);
}
platform::TColor32 TGradientData::Color2() const {
  return Read(FOwner, FColor2, &TdtpGradientEffect::Color2);
}
void TGradientData::SetColor2(platform::TColor32 value) {
  Write(FOwner, FColor2, value, &TdtpGradientEffect::SetColor2);
}
int32_t TGradientData::Preset() const { return Read(FOwner, FPreset, &TdtpGradientEffect::Preset); }
void TGradientData::SetPreset(int32_t value) {
  Write(FOwner, FPreset, value, &TdtpGradientEffect::SetPreset);
}
int32_t TGradientData::Direction() const {
  return Read(FOwner, FDirection, &TdtpGradientEffect::Direction);
}
void TGradientData::SetDirection(int32_t value) {
  Write(FOwner, FDirection, value, &TdtpGradientEffect::SetDirection);
}
int32_t TGradientData::FillMethod() const {
  return Read(FOwner, FFillMethod, &TdtpGradientEffect::FillMethod);
}
void TGradientData::SetFillMethod(int32_t value) {
  Write(FOwner, FFillMethod, value, &TdtpGradientEffect::SetFillMethod);
}

const std::vector<TFXProperty>& TGradientData::Properties() const {
  using D = TGradientData;
  // Built once and shared, as member pointers bind to no object. Assign follows this order, so the
  // palette method is set first.
  static const std::vector<TFXProperty> properties = {
      FXProperty("paletteMethod", &D::paletteMethod, &D::SetpaletteMethod),
      FXProperty("Color1", &D::Color1, &D::SetColor1),
      FXProperty("Color2", &D::Color2, &D::SetColor2),
      FXProperty("Preset", &D::Preset, &D::SetPreset),
      FXProperty("Direction", &D::Direction, &D::SetDirection),
      FXProperty("FillMethod", &D::FillMethod, &D::SetFillMethod)};
  return properties;
}

}  // namespace album
