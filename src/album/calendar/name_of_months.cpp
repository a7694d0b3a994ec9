#include "album/calendar/name_of_months.h"

#include <langinfo.h>

namespace album {

TNameOfMonths::TNameOfMonths() { LoadLocaleNames(); }

std::string TNameOfMonths::GetMonthName(int n) const {
  if (n < 1 || n > 12) return {};
  return FNames[n - 1];
}

void TNameOfMonths::SetName(int index, const std::string& value) {
  FNames.at(index) = value;
  Notify();
}

void TNameOfMonths::SetUseIntlNames(bool value) {
  FUseIntlNames = value;
  if (value) LoadLocaleNames();
  Notify();
}

void TNameOfMonths::LoadLocaleNames() {
  static constexpr nl_item kItems[12] = {ABMON_1, ABMON_2, ABMON_3, ABMON_4,  ABMON_5,  ABMON_6,
                                         ABMON_7, ABMON_8, ABMON_9, ABMON_10, ABMON_11, ABMON_12};
  for (int i = 0; i < 12; ++i) FNames[i] = nl_langinfo(kItems[i]);
}

void TNameOfMonths::Notify() const {
  if (OnChange) OnChange();
}

}  // namespace album
