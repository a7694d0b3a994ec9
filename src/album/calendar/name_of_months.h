#pragma once

#include <string>

#include "album/calendar/calendar_names.h"

namespace album {

// The month names of a calendar, January first (index 0 January .. 11 December).
class TNameOfMonths : public TCalendarNames<12> {
 public:
  TNameOfMonths();

  // 1 January .. 12 December; anything else empty.
  std::string GetMonthName(int n) const;
};

}  // namespace album
