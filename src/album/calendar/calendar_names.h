#pragma once

#include <langinfo.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace album {

// The names a calendar shows (weekdays or months): the system's short names while the switch is
// on, else the names set one by one.
template <size_t N>
class TCalendarNames {
 public:
  // Told after every change of a name or of the switch.
  std::function<void()> OnChange;

  const std::string& Name(int index) const { return FNames.at(index); }
  void SetName(int index, const std::string& value) {
    FNames.at(index) = value;
    Notify();
  }
  bool UseIntlNames() const { return FUseIntlNames; }
  // On loads the system's short names; off keeps the names.
  void SetUseIntlNames(bool value) {
    FUseIntlNames = value;
    if (value) LoadLocaleNames();
    Notify();
  }
  void LoadLocaleNames() {
    for (size_t i = 0; i < N; ++i) FNames[i] = nl_langinfo(FLocaleItems[i]);
  }

 protected:
  // The C library's items of the names, in the calendar's order.
  explicit TCalendarNames(const std::array<nl_item, N>& localeItems) : FLocaleItems(localeItems) {
    LoadLocaleNames();
  }

  std::array<std::string, N> FNames;

 private:
  void Notify() const {
    if (OnChange) OnChange();
  }

  std::array<nl_item, N> FLocaleItems;
  bool FUseIntlNames = true;
};

}  // namespace album
