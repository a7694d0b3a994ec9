/*
 * Keeps the state of a month calendar and works out its dates, week numbers, title and cell
 * rectangles; the drawing is left to a TCalendarPainter made for each PaintTo. SetDate and
 * ChangeMonth both end in Select, which sets the shown and the selected date together, rebuilds
 * the title and replaces the single selected item. Setters report through Changed, which raises
 * the version, and those that affect the title rebuild it first.
 */
#include "album/calendar/planner_calendar.h"

#include <algorithm>
#include <cmath>

#include "album/calendar/calendar_error.h"
#include "album/calendar/calendar_painter.h"

namespace album {
namespace {

constexpr size_t kTitleLength = 20;

// The first count characters of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t seen = 0; end < text.size() && seen < count; ++seen) {
    // Steps over one lead byte and then its continuation bytes (10xxxxxx), so the cut never splits
    // a character.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

}  // namespace

TPlannerCalendar::TPlannerCalendar() {
  FNameOfDays.OnChange = [this] { NamesChanged(); };
  FNameOfMonths.OnChange = [this] { NamesChanged(); };
  const int year = platform::DecodeDateTime(platform::Now()).Year;
  FHeldYear = year;
  FDate = FSelDate = platform::EncodeDate(year, 1, 1);
  // Moving by 0 months runs Select, which fills the title and the selected item for the first
  // time.
  ChangeMonth(0);
}

void TPlannerCalendar::SetSize(int width, int height) {
  // An unchanged size leaves the version alone, so a kept picture stays current.
  if (width == FWidth && height == FHeight) return;
  FWidth = width;
  FHeight = height;
  Changed();
}

int TPlannerCalendar::Day() const { return platform::DecodeDateTime(FSelDate).Day; }
int TPlannerCalendar::Month() const { return platform::DecodeDateTime(FSelDate).Month; }
int TPlannerCalendar::Year() const { return platform::DecodeDateTime(FSelDate).Year; }

void TPlannerCalendar::SetDate(int day, int month, int year) {
  platform::TDateTime date;
  try {
    date = platform::EncodeDate(year, month, day);
  } catch (const platform::EDateTimeError&) {
    throw ECalendarError("Invalid date " + std::to_string(day) + "/" + std::to_string(month) + "/" +
                         std::to_string(year));
  }
  // The parts are held only after EncodeDate accepted them, so a refused date changes nothing.
  // With 31 January held, SetMonth(4) raises, as there is no 31 April.
  FHeldDay = day;
  FHeldMonth = month;
  FHeldYear = year;
  Select(date);
}

void TPlannerCalendar::Select(platform::TDateTime date) {
  FDate = FSelDate = date;
  RebuildTitle();
  FSelectedDates.Clear();
  FSelectedDates.Add(EventDefaults()).SetDate(date);
  // Version() adds in FEvents but not FSelectedDates, so the new selection must be reported here.
  Changed();
}

void TPlannerCalendar::ChangeMonth(int n) {
  const platform::TDateTimeParts parts = platform::DecodeDateTime(FDate);
  // Counting months from year 0 carries over year ends: January 2024 with n = -1 gives 24287,
  // which is year 2023, remainder 11, so December.
  const int months = parts.Year * 12 + (parts.Month - 1) + n;
  const int year = months / 12, month = months % 12 + 1;
  platform::TDateTime date =
      platform::EncodeDate(year, month, std::min(parts.Day, DaysInMonth(month, year)));
  // A limit is encoded only when in use. The upper limit is applied last and wins if the two
  // cross.
  if (MinDate().Use) date = std::max(date, LimitDate(MinDate()));
  if (MaxDate().Use) date = std::min(date, LimitDate(MaxDate()));
  Select(date);
}

platform::TDateTime TPlannerCalendar::LimitDate(const TMinMaxDate& limit) const {
  return platform::EncodeDate(limit.Year, limit.Month, limit.Day);
}

TSelDateItems::TDefaults TPlannerCalendar::EventDefaults() const {
  return {EventMarkerColor(), EventMarkerShape(), EventDayColor()};
}

const TSelDateItem* TPlannerCalendar::HasEvent(platform::TDateTime date) const {
  if (!FEvents.Visible()) return nullptr;
  // The pointer refers to an item owned by FEvents and ends with that item's Delete or Clear.
  const int index = FEvents.IndexOfDate(date);
  return index < 0 ? nullptr : &FEvents.Items(index);
}

bool TPlannerCalendar::IsInactiveDay(platform::TDateTime date) const {
  return (InActiveDays() >> (DayOfWeek(date) - 1)) & 1;
}

bool TPlannerCalendar::DateInRange(platform::TDateTime date) const {
  if (MinDate().Use && LimitDate(MinDate()) > date) return false;
  return !(MaxDate().Use && LimitDate(MaxDate()) < date);
}

int TPlannerCalendar::DaysInMonth(int month, int year) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Century years are leap only when divisible by 400: February has 28 days in 1900 and 29 in
  // 2000.
  const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
  return month == 2 && leap ? 29 : kDays[month - 1];
}

int TPlannerCalendar::DayOfWeek(platform::TDateTime date) {
  // Day 0, 30 December 1899, was a Saturday.
  const auto day = static_cast<int64_t>(std::trunc(date));
  // Adding 7 before the second remainder keeps days before the epoch in range: day 0 gives -1,
  // then 6, and so 7, Saturday.
  return static_cast<int>(((day - 1) % 7 + 7) % 7) + 1;
}

int TPlannerCalendar::WeekNumber(int row) const {
  const platform::TDateTimeParts shown = platform::DecodeDateTime(FDate);
  const int y = shown.Year, m = shown.Month;
  // Brought into 1..7, so that 8 - s1 below is a valid day of any month.
  int s1 = DayOfWeek(platform::EncodeDate(y, m, 1)) - FStartDay;
  if (s1 <= 0) s1 += 7;
  // The last day of the row's week. With Sunday first and the 1st on a Monday, s1 is 2 - 7 + 7 =
  // 2, so row 1 ends on the 6th and row 2 on the 13th.
  const platform::TDateTime e = platform::EncodeDate(y, m, 8 - s1) + 7 * (row - 1);
  const TYearStartAt& at = FYearStartAt;
  // A year start in December lies in the calendar year before the one it opens, here and for the
  // next and previous starts.
  const platform::TDateTime s =
      platform::EncodeDate(at.StartMonth() == 12 ? y - 1 : y, at.StartMonth(), at.StartDay());
  const platform::TDateTime next = platform::EncodeDate(
      at.NextYearStartMonth() == 12 ? y : y + 1, at.NextYearStartMonth(), at.NextYearStartDay());
  const platform::TDateTime prev =
      platform::EncodeDate(at.PrevYearStartMonth() == 12 ? y - 2 : y - 1, at.PrevYearStartMonth(),
                           at.PrevYearStartDay());
  const int eYear = platform::DecodeDateTime(e).Year;
  const auto weeks = [e](platform::TDateTime start) {
    // Days 0 to 6 after the start are week 1, day 7 begins week 2.
    return static_cast<int>(std::trunc(e) - std::trunc(start)) / 7 + 1;
  };
  // A December row that runs into January still counts from this year's start while it ends before
  // the next one. With starts on 1 January, a row ending 4 January 2025 is week 1 of the next
  // year.
  if ((eYear == y && e >= s) || (e < next && m == 12)) return weeks(s);
  return eYear > y ? weeks(next) : weeks(prev);
}

int TPlannerCalendar::CellWidth() const {
  return static_cast<uint16_t>((FWidth - ColumnCount()) / ColumnCount());
}

int TPlannerCalendar::CellHeight() const {
  return static_cast<uint16_t>((FHeight + 8) / RowCount());
}

int TPlannerCalendar::GridLeft() const { return FShowWeeks ? CellWidth() : BorderWidth(); }

platform::TRect TPlannerCalendar::CellRect(int column, int row) const {
  const int dx = CellWidth(), dy = CellHeight(), x0 = GridLeft();
  // Rows touch while columns leave a gap of 2. At 180 x 180 without week numbers and with border
  // 1, cells are 24 by 23 and the first is (5, 37, 27, 60).
  const int top = row * dy + kGridTop - 2;
  return {(column - 1) * dx + x0 + 4, top, column * dx + x0 + 2, top + dy};
}

platform::TRect TPlannerCalendar::WeekRect(int row) const {
  const int dx = CellWidth(), dy = CellHeight();
  const int top = row * dy + kGridTop - 2;
  return {0, top, dx, top + dy - 2};
}

void TPlannerCalendar::PaintTo(platform::TBitmap32& bitmap, const platform::TRect& r) {
  TCalendarPainter(*this, bitmap).PaintTo(r);
}

void TPlannerCalendar::SetCaptionColor(platform::TColor value) {
  if (FCaptionColor == value) return;
  FCaptionColor = value;
  Changed();
}

void TPlannerCalendar::SetStartDay(int value) {
  FStartDay = std::clamp(value, 1, 7);
  Changed();
}

void TPlannerCalendar::SetshowYearInLabel(bool value) {
  FShowYearInLabel = value;
  RebuildTitle();
  Changed();
}

void TPlannerCalendar::SetshowMonthInLabel(bool value) {
  FShowMonthInLabel = value;
  RebuildTitle();
  Changed();
}

std::string TPlannerCalendar::BuildTitle(int month, int year) const {
  std::string title;
  if (FShowMonthInLabel) title = FNameOfMonths.GetMonthName(month);
  if (FShowMonthInLabel && FShowYearInLabel) title += " ";
  if (FShowYearInLabel) title += std::to_string(year);
  // The cut falls on the whole title, so a long month name can cost digits of the year.
  return FirstCharacters(title, kTitleLength);
}

void TPlannerCalendar::NamesChanged() {
  RebuildTitle();
  Changed();
}

void TPlannerCalendar::RebuildTitle() {
  const platform::TDateTimeParts parts = platform::DecodeDateTime(FSelDate);
  FTitle = BuildTitle(parts.Month, parts.Year);
}

}  // namespace album
