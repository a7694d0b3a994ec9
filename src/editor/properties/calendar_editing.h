#pragma once

#include <string>

namespace album {
class TCalendarShape;
class TDocument;
}  // namespace album

namespace editor {

// The calendar panel's commands on one day of the calendar's shown month: an event, a holiday
// or back to a normal day. None of them is journalled.
class TCalendarEditing {
 public:
  struct TDayRange {
    int First = 1, Last = 31;
    int Day = 1;  // the day asked for, moved into the range
  };

  explicit TCalendarEditing(album::TCalendarShape& calendar) : FCalendar(calendar) {}

  // The days of the shown month, and the day clamped to them.
  TDayRange DayRange(int day) const;
  // The day has an event or a holiday: the panel then offers only "Volver a dia normal".
  bool HasItem(int day) const;
  // The chooser's entry 0 is "no picture", entry n the calendar's picture n - 1.
  void AddEvent(int day, const std::string& text, int clipEntry);
  void AddHoliday(int day, const std::string& text, int clipEntry);
  void Reset(int day);

  // Week numbers are one switch for every calendar of the album.
  static void SetShowWeeksEverywhere(album::TDocument& document, bool show);

 private:
  double DateOf(int day) const;

  album::TCalendarShape& FCalendar;
};

}  // namespace editor
