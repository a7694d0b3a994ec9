/*
 * Turns the panel's day numbers into dates of the month the calendar shows and adds, finds or
 * deletes the item on that date. The calendar holds all the state, so its year and month are read
 * at each call. The week-number switch is separate: it walks the shapes of every page and sets
 * each calendar it finds.
 */
#include "editor/properties/calendar_editing.h"

#include <algorithm>
#include <exception>

#include "album/calendar/calendar_shape.h"
#include "album/document/document.h"
#include "album/document/page.h"
#include "platform/date_time.h"

namespace editor {
namespace {

// Red marker, white figure.
constexpr platform::TColor kEventMarker = 0x0000FF;
constexpr platform::TColor kEventFont = 0xFFFFFF;

}  // namespace

// The same day number means another date once the calendar's month or year changes, so a result
// should not be kept across such a change.
double TCalendarEditing::DateOf(int day) const {
  return platform::EncodeDate(FCalendar.GetYear(), FCalendar.GetMonth(), day);
}

TCalendarEditing::TDayRange TCalendarEditing::DayRange(int day) const {
  TDayRange range;
  FCalendar.GetMonthDayRange(range.First, range.Last);
  // Asking for day 31 in a month whose range is 1 to 30 gives 30.
  range.Day = std::clamp(day, range.First, range.Last);
  return range;
}

bool TCalendarEditing::HasItem(int day) const { return FCalendar.HasDateItem(DateOf(day)); }

void TCalendarEditing::AddEvent(int day, const std::string& text, int clipEntry) {
  // Entry 0 is passed on as -1, entry 1 as picture 0.
  FCalendar.AddEvent(DateOf(day), text, 0, kEventMarker, kEventFont, clipEntry - 1);
}

void TCalendarEditing::AddHoliday(int day, const std::string& text, int clipEntry) {
  FCalendar.AddHoliday(DateOf(day), text, clipEntry - 1);
}

void TCalendarEditing::Reset(int day) { FCalendar.DeleteDateItem(DateOf(day)); }

void TCalendarEditing::SetShowWeeksEverywhere(album::TDocument& document, bool show) {
  for (int i = 0; i < document.GetPageCount(); ++i) {
    const album::TPage& page = *document.GetPage(i);
    for (int k = 0; k < page.GetShapeCount(); ++k)
      if (auto* calendar = dynamic_cast<album::TCalendarShape*>(page.GetShapes(k))) try {
          calendar->SetShowWeeks(show);
        } catch (const std::exception&) {
          // One calendar refusing leaves the others switched.
        }
  }
}

}  // namespace editor
