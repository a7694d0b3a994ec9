/*
 * Checks day and month separately and throws before the setter assigns, so 31 passes whatever the
 * month is.
 */
#include "album/calendar/year_start_at.h"

#include "album/calendar/calendar_error.h"

namespace album {

int TYearStartAt::CheckedDay(int value) {
  if (value < 1 || value > 31) throw ECalendarError("Invalid day. Should be in [1..31]");
  return value;
}

int TYearStartAt::CheckedMonth(int value) {
  if (value < 1 || value > 12) throw ECalendarError("Invalid month. Should be in [1..12]");
  return value;
}

}  // namespace album
