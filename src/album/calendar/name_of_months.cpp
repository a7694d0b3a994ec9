/*
 * Takes the twelve month names from the C library's month items and looks them up by a number from
 * 1.
 */
#include "album/calendar/name_of_months.h"

namespace album {

TNameOfMonths::TNameOfMonths()
    : TCalendarNames<12>({ABMON_1, ABMON_2, ABMON_3, ABMON_4, ABMON_5, ABMON_6, ABMON_7, ABMON_8,
                          ABMON_9, ABMON_10, ABMON_11, ABMON_12}) {}

std::string TNameOfMonths::GetMonthName(int n) const {
  if (n < 1 || n > 12) return {};
  return FNames[n - 1];
}

}  // namespace album
