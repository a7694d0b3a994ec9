#pragma once

#include <array>
#include <functional>
#include <string>

namespace album {

// The month names of a calendar, January first.
class TNameOfMonths {
 public:
  TNameOfMonths();

  // Told after every change of a name or of the switch.
  std::function<void()> OnChange;

  // 1 January .. 12 December; anything else empty.
  std::string GetMonthName(int n) const;
  // index 0 January .. 11 December.
  const std::string& Name(int index) const { return FNames.at(index); }
  void SetName(int index, const std::string& value);
  bool UseIntlNames() const { return FUseIntlNames; }
  // On loads the system's short names; off keeps the names.
  void SetUseIntlNames(bool value);
  void LoadLocaleNames();

 private:
  void Notify() const;

  std::array<std::string, 12> FNames;
  bool FUseIntlNames = true;
};

}  // namespace album
