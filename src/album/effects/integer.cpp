/*
 * Publishes a single integer under the name "value", for saving and for access as text through
 * TFXData's property lookup.
 */
#include "album/effects/integer.h"

namespace album {

const std::vector<std::string>& TInteger::Names() const {
  static const std::vector<std::string> names = {"value"};
  return names;
}

const std::vector<TFXProperty>& TInteger::Properties() const {
  static const std::vector<TFXProperty> properties = {
      FXProperty("value", &TInteger::value, &TInteger::Setvalue)};
  return properties;
}

}  // namespace album
