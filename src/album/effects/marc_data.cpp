/*
 * Publishes the margin's values to the generic effect-data code. Both lists hold the same three
 * names in different orders, so match entries by name, not index.
 */
#include "album/effects/marc_data.h"

namespace album {

const std::vector<std::string>& TMarcData::Names() const {
  static const std::vector<std::string> names = {"width", "color", "active"};
  return names;
}

const std::vector<TFXProperty>& TMarcData::Properties() const {
  using D = TMarcData;
  static const std::vector<TFXProperty> properties = {
      FXProperty("color", &D::color, &D::Setcolor), FXProperty("width", &D::width, &D::Setwidth),
      FXProperty("active", &D::active, &D::Setactive)};
  return properties;
}

}  // namespace album
