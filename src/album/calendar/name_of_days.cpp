#include "album/calendar/name_of_days.h"

#include <langinfo.h>

namespace album {

TNameOfDays::TNameOfDays() { LoadLocaleNames(); }

std::string TNameOfDays::GetDayName(int n) const {
  if (n < 1 || n > 14) return {};
  return FNames[(n - 1) % 7];
}

void TNameOfDays::SetName(int index, const std::string& value) {
  FNames.at(index) = value;
  Notify();
}

void TNameOfDays::SetUseIntlNames(bool value) {
  FUseIntlNames = value;
  if (value) LoadLocaleNames();
  Notify();
}

void TNameOfDays::LoadLocaleNames() {
  // The C library counts from Sunday.
  static constexpr nl_item kItems[7] = {ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5,
                                        ABDAY_6, ABDAY_7, ABDAY_1};
  for (int i = 0; i < 7; ++i) FNames[i] = nl_langinfo(kItems[i]);
}

void TNameOfDays::Notify() const {
  if (OnChange) OnChange();
}

}  // namespace album
