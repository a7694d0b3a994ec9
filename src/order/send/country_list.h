#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/soap/folianto_services_soap.h"

namespace order {

struct Tprov {
  std::string Name;
  double Price = 0;
  int Code = -1;
};

// A country of the registration form with its province combo, whose first item asks for a
// choice.
struct Tpais {
  std::string Name;
  std::vector<Tprov> Provinces;
  std::optional<size_t> Selected;  // index into Provinces
};

// The countries and provinces of the registration form, from the service's province list.
class TCountryList {
 public:
  // The first item of every province combo (IDS_25).
  static constexpr const char* kChooseProvince = " Seleccionar província";

  // Adds the provinces to their countries (new countries at the end) and sorts every combo;
  // the first country becomes the selected one, with its first item.
  void Fill(const std::vector<foundation::folianto_services::dt_provincia>& provinces);

  const std::vector<Tpais>& Countries() const { return FCountries; }
  std::optional<size_t> SelectedCountry() const { return FSelected; }
  void SelectCountry(std::optional<size_t> index) { FSelected = index; }
  void SelectProvince(size_t province);
  // The selected country's selected province, when it is a real one (not the first item).
  const Tprov* SelectedProvince() const;
  // The selected country's selected item's name; "?" when it has none selected.
  std::string SelectedProvinceName() const;
  // Selects the country and province named `province`; no country when none has it.
  void SelectByProvince(const std::string& province);

 private:
  Tpais& Country(const std::string& name);

  std::vector<Tpais> FCountries;
  std::optional<size_t> FSelected;
};

}  // namespace order
