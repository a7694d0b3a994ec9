#include "album/calendar/name_of_days.h"

namespace album {

// The C library counts from Sunday.
TNameOfDays::TNameOfDays()
    : TCalendarNames<7>({ABDAY_2, ABDAY_3, ABDAY_4, ABDAY_5, ABDAY_6, ABDAY_7, ABDAY_1}) {}

std::string TNameOfDays::GetDayName(int n) const {
  if (n < 1 || n > 14) return {};
  return FNames[(n - 1) % 7];
}

}  // namespace album
