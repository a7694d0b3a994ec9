/*
 * Lists the three channels as names and as properties tied to their getters and setters, in the
 * same order; each list is built once and shared between instances.
 */
#include "album/effects/rgb_data.h"

namespace album {

const std::vector<std::string>& TRGBData::Names() const {
  static const std::vector<std::string> names = {"r", "g", "b"};
  return names;
}

const std::vector<TFXProperty>& TRGBData::Properties() const {
  static const std::vector<TFXProperty> properties = {
      FXProperty("r", &TRGBData::r, &TRGBData::Setr),
      FXProperty("g", &TRGBData::g, &TRGBData::Setg),
      FXProperty("b", &TRGBData::b, &TRGBData::Setb)};
  return properties;
}

}  // namespace album
