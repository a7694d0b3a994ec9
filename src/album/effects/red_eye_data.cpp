/*
 * Exposes the red-eye regions as one text property, while copying and comparing work on the list
 * itself, since the text keeps just three decimals.
 */
#include "album/effects/red_eye_data.h"

#include <typeinfo>

namespace album {

const std::vector<std::string>& TRedEyeData::Names() const {
  static const std::vector<std::string> names = {kRegionsName};
  return names;
}

void TRedEyeData::Assign(const TFXData& source) {
  if (Accepts(source)) FRegions = static_cast<const TRedEyeData&>(source).FRegions;
}

bool TRedEyeData::Equals(const TFXData& other) const {
  // The types are compared first because the cast below is valid only for another TRedEyeData.
  return typeid(*this) == typeid(other) &&
         FRegions == static_cast<const TRedEyeData&>(other).FRegions;
}

const std::vector<TFXProperty>& TRedEyeData::Properties() const {
  static const std::vector<TFXProperty> properties = {
      FXProperty(kRegionsName, &TRedEyeData::RedEyeStr, &TRedEyeData::SetRedEyeStr)};
  return properties;
}

}  // namespace album
