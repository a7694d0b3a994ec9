#include "album/effects/alpha_frame_data.h"

namespace album {

const std::vector<std::string>& TAlphaFrameData::Names() const {
  static const std::vector<std::string> names = {"double", "mascara", "active"};
  return names;
}

void TAlphaFrameData::Setmascara(const std::string& value) {
  if (OnChange) OnChange(*this, value);
  FMascara = value;
}

const std::vector<TFXProperty>& TAlphaFrameData::Properties() const {
  using D = TAlphaFrameData;
  // Assign takes the name last, so that its handler sees the new active and double.
  static const std::vector<TFXProperty> properties = {
      FXProperty("active", &D::active, &D::Setactive),
      FXProperty("double", &D::isDouble, &D::SetisDouble),
      FXProperty("mascara", &D::mascara, &D::Setmascara)};
  return properties;
}

}  // namespace album
