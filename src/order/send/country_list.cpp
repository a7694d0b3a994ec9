/*
 * Groups the service's flat province list into one combo per country and keeps the choice as
 * indexes: one for the country, and in each country one for its province. Fill appends and sorts,
 * which moves items, so it runs before a choice is made. Lookups then go through the chosen
 * country to its chosen item.
 */
#include "order/send/country_list.h"

#include <algorithm>

#include "platform/number_text.h"

namespace order {

Tpais& TCountryList::Country(const std::string& name) {
  for (Tpais& country : FCountries)
    if (country.Name == name) return country;
  // Code -1 marks the placeholder, by which SelectedProvince tells it from a real province.
  FCountries.push_back({name, {{kChooseProvince, 0, -1}}, std::nullopt});
  return FCountries.back();
}

void TCountryList::Fill(const std::vector<foundation::folianto_services::dt_provincia>& provinces) {
  for (const auto& p : provinces) {
    const double price = platform::ParseFloatDef(p.precio_transporte.Value, 0);
    Country(p.pais.value_or("")).Provinces.push_back({p.provincia.value_or(""), price, p.codigo});
  }
  for (Tpais& country : FCountries) {
    // The placeholder's leading space sorts it before names that begin with a letter, so it stays
    // at index 0.
    std::stable_sort(country.Provinces.begin(), country.Provinces.end(),
                     [](const Tprov& a, const Tprov& b) { return a.Name < b.Name; });
  }
  if (FCountries.empty()) return;
  FSelected = 0;
  FCountries.front().Selected = 0;
}

void TCountryList::SelectProvince(size_t province) {
  if (FSelected && province < FCountries[*FSelected].Provinces.size())
    FCountries[*FSelected].Selected = province;
}

const Tprov* TCountryList::SelectedProvince() const {
  if (!FSelected) return nullptr;
  const Tpais& country = FCountries[*FSelected];
  if (!country.Selected || country.Provinces[*country.Selected].Code == -1) return nullptr;
  return &country.Provinces[*country.Selected];
}

std::string TCountryList::SelectedProvinceName() const {
  if (!FSelected || !FCountries[*FSelected].Selected) return "?";
  const Tpais& country = FCountries[*FSelected];
  return country.Provinces[*country.Selected].Name;
}

void TCountryList::SelectByProvince(const std::string& province) {
  // The first match in list order wins when two countries share a province name.
  for (size_t c = 0; c < FCountries.size(); ++c) {
    const std::vector<Tprov>& items = FCountries[c].Provinces;
    for (size_t p = 0; p < items.size(); ++p) {
      if (items[p].Name == province) {
        FSelected = c;
        FCountries[c].Selected = p;
        return;
      }
    }
  }
  FSelected.reset();
}

}  // namespace order
