#pragma once

#include <string>

#include "album/calendar/calendar_names.h"

namespace album {

// The weekday names of a calendar, Monday first (index 0 Monday .. 6 Sunday).
class TNameOfDays : public TCalendarNames<7> {
 public:
  TNameOfDays();

  // 1 or 8 Monday, 2 or 9 Tuesday .. 7 or 14 Sunday; anything else empty.
  std::string GetDayName(int n) const;
};

}  // namespace album
