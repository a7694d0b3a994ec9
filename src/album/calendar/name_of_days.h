#pragma once

#include <array>
#include <functional>
#include <string>

namespace album {

// The weekday names of a calendar, Monday first.
class TNameOfDays {
 public:
  TNameOfDays();

  // Told after every change of a name or of the switch.
  std::function<void()> OnChange;

  // 1 or 8 Monday, 2 or 9 Tuesday .. 7 or 14 Sunday; anything else empty.
  std::string GetDayName(int n) const;
  // index 0 Monday .. 6 Sunday.
  const std::string& Name(int index) const { return FNames.at(index); }
  void SetName(int index, const std::string& value);
  bool UseIntlNames() const { return FUseIntlNames; }
  // On loads the system's short names; off keeps the names.
  void SetUseIntlNames(bool value);
  void LoadLocaleNames();

 private:
  void Notify() const;

  std::array<std::string, 7> FNames;
  bool FUseIntlNames = true;
};

}  // namespace album
