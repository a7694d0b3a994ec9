/*
 * Publishes a single flag, spelled "noperm" in the name list but "NoPerm" in the property table,
 * so a case-sensitive match tells them apart.
 */
#include "album/effects/mskforma_data.h"

namespace album {

const std::vector<std::string>& TMskformaData::Names() const {
  static const std::vector<std::string> names = {"noperm"};
  return names;
}

const std::vector<TFXProperty>& TMskformaData::Properties() const {
  static const std::vector<TFXProperty> properties = {
      FXProperty("NoPerm", &TMskformaData::NoPerm, &TMskformaData::SetNoPerm)};
  return properties;
}

}  // namespace album
