#pragma once

#include <cstdint>
#include <string>

#include "album/calendar/name_of_days.h"
#include "album/calendar/name_of_months.h"
#include "album/calendar/sel_date_items.h"
#include "album/calendar/year_start_at.h"
#include "engine/fonts/bitmap_text.h"
#include "platform/bitmap32.h"
#include "platform/color.h"
#include "platform/date_time.h"
#include "platform/geometry.h"

namespace album {

enum TGradientDirection { gdHorizontal, gdVertical };
enum TNumPos : uint8_t { np_center, np_topright };
enum TCalendarLook { lookFlat, look3D };

// A font of the calendar with its own colour.
struct TCalendarFont {
  engine::TBitmapFont Font{"Arial", 13, 0};
  platform::TColor Color = platform::clBlack;
};

// An optional date limit of the calendar.
struct TMinMaxDate {
  int Day = 1, Month = 1, Year = 2000;
  bool Use = false;
};

// A month calendar that holds its dates, names and events and draws itself, title, weekday
// names, week numbers and the 6 x 7 day grid, into a bitmap of any size. It has no window: the
// calendar shape sizes it and paints it at print resolution.
class TPlannerCalendar {
 public:
  // 1 January of the current year, Sunday first, the system's short names.
  TPlannerCalendar();
  TPlannerCalendar(const TPlannerCalendar&) = delete;
  TPlannerCalendar& operator=(const TPlannerCalendar&) = delete;

  // Raised by every change of what the calendar shows, so that a painted picture can be kept.
  uint64_t Version() const { return FVersion + FEvents.Version(); }

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int width, int height);

  // Parts of the selected date; setting one combines it with the other two held parts and
  // raises ECalendarError "Invalid date d/m/y" for an impossible date, keeping the old one.
  int Day() const;
  int Month() const;
  int Year() const;
  void SetDay(int value) { SetDate(value, FHeldMonth, FHeldYear); }
  void SetMonth(int value) { SetDate(FHeldDay, value, FHeldYear); }
  void SetYear(int value) { SetDate(FHeldDay, FHeldMonth, value); }
  void SetDate(int day, int month, int year);
  // Moves the shown month by n months; the day is kept within the new month and the limits.
  void ChangeMonth(int n);
  platform::TDateTime SelectedDate() const { return FSelDate; }
  platform::TDateTime ShownDate() const { return FDate; }
  const std::string& Title() const { return FTitle; }

  TSelDateItems& GetEvents() { return FEvents; }
  const TSelDateItems& GetEvents() const { return FEvents; }
  const TSelDateItems& SelectedDates() const { return FSelectedDates; }
  // The defaults a new event takes.
  TSelDateItems::TDefaults EventDefaults() const;
  // The event of the whole day of date, nullptr when none or when events are hidden.
  const TSelDateItem* HasEvent(platform::TDateTime date) const;
  bool IsInactiveDay(platform::TDateTime date) const;
  bool DateInRange(platform::TDateTime date) const;
  static int DaysInMonth(int month, int year);
  // Delphi's DayOfWeek: Sunday 1 .. Saturday 7.
  static int DayOfWeek(platform::TDateTime date);
  // The week number shown in row 1..6 of the shown month.
  int WeekNumber(int row) const;

  TNameOfDays& NameOfDays() { return FNameOfDays; }
  const TNameOfDays& NameOfDays() const { return FNameOfDays; }
  TNameOfMonths& NameOfMonths() { return FNameOfMonths; }
  const TNameOfMonths& NameOfMonths() const { return FNameOfMonths; }
  const TYearStartAt& YearStartAt() const { return FYearStartAt; }
  void SetYearStartAt(const TYearStartAt& value) {
    FYearStartAt = value;
    Changed();
  }

  // The layout of the last painting, or of the current size when none.
  int ColumnCount() const { return FShowWeeks ? 8 : 7; }
  int RowCount() const { return 8; }
  int CellWidth() const;
  int CellHeight() const;
  int GridLeft() const;
  static constexpr int kGridTop = 16;
  // Cell of column 1..7 and row 1..6.
  platform::TRect CellRect(int column, int row) const;
  // Rectangle in which the week number of row 1..6 is centred.
  platform::TRect WeekRect(int row) const;

  // Draws the whole calendar into r of bitmap.
  void PaintTo(platform::TBitmap32& bitmap, const platform::TRect& r);

#define PB_CALENDAR_PROPERTY(type, name, initial) \
 public:                                          \
  type name() const { return F##name; }           \
  void Set##name(type value) {                    \
    F##name = value;                              \
    Changed();                                    \
  }                                               \
                                                  \
 private:                                         \
  type F##name = initial;
  PB_CALENDAR_PROPERTY(platform::TColor, Color, platform::clBtnFace)
  PB_CALENDAR_PROPERTY(int, BorderWidth, 1)
  PB_CALENDAR_PROPERTY(bool, BorderXP, true)
  PB_CALENDAR_PROPERTY(std::string, WeekName, {})
  PB_CALENDAR_PROPERTY(platform::TColor, TextColor, platform::clBlack)
  PB_CALENDAR_PROPERTY(platform::TColor, WeekendColor, platform::clRed)
  PB_CALENDAR_PROPERTY(platform::TColor, InversColor, platform::clTeal)
  PB_CALENDAR_PROPERTY(platform::TColor, InActiveColor, platform::clGray)
  PB_CALENDAR_PROPERTY(platform::TColor, SelectFontColor, platform::clWhite)
  PB_CALENDAR_PROPERTY(platform::TColor, DateSelectColor, platform::clTeal)
  PB_CALENDAR_PROPERTY(platform::TColor, LineColor, platform::clGray)
  PB_CALENDAR_PROPERTY(bool, Line3D, true)
  PB_CALENDAR_PROPERTY(platform::TColor, GradientStartColor, platform::clWhite)
  PB_CALENDAR_PROPERTY(platform::TColor, GradientEndColor, platform::clBtnFace)
  PB_CALENDAR_PROPERTY(TGradientDirection, GradientDirection, gdVertical)
  PB_CALENDAR_PROPERTY(platform::TColor, MonthGradientStartColor, platform::clNone)
  PB_CALENDAR_PROPERTY(platform::TColor, MonthGradientEndColor, platform::clNone)
  PB_CALENDAR_PROPERTY(TGradientDirection, MonthGradientDirection, gdHorizontal)
  PB_CALENDAR_PROPERTY(platform::TColor, CaptionTextColor, platform::clBlack)
  PB_CALENDAR_PROPERTY(bool, Caption3D, false)
  PB_CALENDAR_PROPERTY(platform::TColor, EventMarkerColor, platform::clYellow)
  PB_CALENDAR_PROPERTY(TEventShape, EventMarkerShape, evsCircle)
  PB_CALENDAR_PROPERTY(platform::TColor, EventDayColor, platform::clBlack)
  PB_CALENDAR_PROPERTY(bool, ShowDaysBefore, true)
  PB_CALENDAR_PROPERTY(bool, ShowDaysAfter, true)
  PB_CALENDAR_PROPERTY(bool, ShowSelection, true)
  PB_CALENDAR_PROPERTY(bool, ShowWeeks, false)
  PB_CALENDAR_PROPERTY(TCalendarLook, Look, lookFlat)
  // Bit d - 1 set: weekday d (Sunday 1 .. Saturday 7) is drawn in WeekendColor.
  PB_CALENDAR_PROPERTY(uint8_t, InActiveDays, 0x41)
  PB_CALENDAR_PROPERTY(TMinMaxDate, MinDate, {})
  PB_CALENDAR_PROPERTY(TMinMaxDate, MaxDate, {})
  PB_CALENDAR_PROPERTY(TNumPos, PosNum, np_center)
  PB_CALENDAR_PROPERTY(bool, showcaselles, false)
  PB_CALENDAR_PROPERTY(TCalendarFont, Font, {})
  PB_CALENDAR_PROPERTY(TCalendarFont, DayFont, {})
  PB_CALENDAR_PROPERTY(TCalendarFont, WeekFont, {})
#undef PB_CALENDAR_PROPERTY

 public:
  platform::TColor CaptionColor() const { return FCaptionColor; }
  void SetCaptionColor(platform::TColor value);
  // 1 Monday .. 7 Sunday, clamped.
  int StartDay() const { return FStartDay; }
  void SetStartDay(int value);
  bool showYearInLabel() const { return FShowYearInLabel; }
  void SetshowYearInLabel(bool value);
  bool showMonthInLabel() const { return FShowMonthInLabel; }
  void SetshowMonthInLabel(bool value);
  // The title for the month and year by the two title switches, at most 20 characters.
  std::string BuildTitle(int month, int year) const;

 private:
  void Changed() { ++FVersion; }
  void NamesChanged();
  void RebuildTitle();
  void Select(platform::TDateTime date);
  platform::TDateTime LimitDate(const TMinMaxDate& limit) const;

  int FWidth = 180, FHeight = 180;
  platform::TColor FCaptionColor = platform::clNone;
  int FStartDay = 7;
  bool FShowYearInLabel = true;
  bool FShowMonthInLabel = true;
  platform::TDateTime FDate = 0;
  platform::TDateTime FSelDate = 0;
  int FHeldDay = 1, FHeldMonth = 1, FHeldYear = 2000;
  std::string FTitle;
  TSelDateItems FSelectedDates;
  TSelDateItems FEvents;
  TNameOfDays FNameOfDays;
  TNameOfMonths FNameOfMonths;
  TYearStartAt FYearStartAt;
  uint64_t FVersion = 0;
};

}  // namespace album
