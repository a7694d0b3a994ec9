/*
 * Ties saturation, brightness and contrast to their getters and setters. The names are lower case
 * and the property names capitalised, in the same order; each list is built on first use.
 */
#include "album/effects/sat_brill_cont_data.h"

namespace album {

const std::vector<std::string>& TSatBrillContData::Names() const {
  static const std::vector<std::string> names = {"sat", "brill", "cont"};
  return names;
}

const std::vector<TFXProperty>& TSatBrillContData::Properties() const {
  using D = TSatBrillContData;
  static const std::vector<TFXProperty> properties = {FXProperty("Sat", &D::Sat, &D::SetSat),
                                                      FXProperty("Brill", &D::Brill, &D::SetBrill),
                                                      FXProperty("Cont", &D::Cont, &D::SetCont)};
  return properties;
}

}  // namespace album
