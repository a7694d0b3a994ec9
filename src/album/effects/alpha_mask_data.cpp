/*
 * Describes the mask parameters by name and by accessor, for generic code that handles them
 * without knowing the class.
 */
#include "album/effects/alpha_mask_data.h"

namespace album {

const std::vector<std::string>& TAlphaMaskData::Names() const {
  static const std::vector<std::string> names = {"mascara", "active"};
  return names;
}

const std::vector<TFXProperty>& TAlphaMaskData::Properties() const {
  using D = TAlphaMaskData;
  // Holds member pointers, not values, so one table serves all instances.
  static const std::vector<TFXProperty> properties = {
      FXProperty("active", &D::active, &D::Setactive),
      FXProperty("mascara", &D::mascara, &D::Setmascara)};
  return properties;
}

}  // namespace album
