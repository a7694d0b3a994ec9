/*
 * Reads, writes, copies and compares parameters through the table from Properties(). Property
 * finds an entry by name, and its Get and Set pass the value as text. Clone fills a new instance
 * through Assign.
 */
#include "album/effects/fx_data.h"

#include <typeinfo>

#include "album/effects/fx_data_error.h"
#include "platform/name_case.h"

namespace album {

std::string TFXData::GetProperty(std::string_view name) const { return Property(name).Get(*this); }

void TFXData::SetProperty(std::string_view name, const std::string& value) {
  Property(name).Set(*this, value);
}

std::unique_ptr<TFXData> TFXData::Clone() const {
  std::unique_ptr<TFXData> copy = NewInstance();
  copy->Assign(*this);
  return copy;
}

void TFXData::Assign(const TFXData& source) {
  // The table's getters and setters cast unchecked, so an unrelated source must stop here.
  if (&source == this || !Accepts(source)) return;
  for (const TFXProperty& property : Properties())
    if (property.Copied) property.Set(*this, property.Get(source));
}

bool TFXData::Equals(const TFXData& other) const {
  if (typeid(*this) != typeid(other)) return false;
  // Includes the entries Assign skips, so a clone may differ from its source.
  for (const TFXProperty& property : Properties())
    if (property.Get(*this) != property.Get(other)) return false;
  return true;
}

const TFXProperty& TFXData::Property(std::string_view name) const {
  for (const TFXProperty& property : Properties())
    if (platform::SameNameNoCase(property.Name, name)) return property;
  throw EFXDataError("Property " + std::string(name) + " does not exist");
}

}  // namespace album
