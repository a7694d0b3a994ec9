/*
 * Checks the calendar that lays out and paints a month, apart from any shape: cell geometry, week
 * numbers, date and title rules, and what ends up in the pixels. The painting tests change the
 * calendar, call Paint and then probe single pixels of the fixture's bitmap. That bitmap shows the
 * state at the last Paint, so every change needs a new call before a probe. One test follows the
 * version counter, by which a holder of the calendar can tell that a picture is out of date, and
 * the last drives the painter's gradient directly.
 */
#include "album/calendar/planner_calendar.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "album/calendar/calendar_error.h"
#include "album/calendar/calendar_painter.h"

namespace album {
namespace {

// A calendar of the shape's look: Monday first, no selection, sized 700 x 800.
class Calendar : public ::testing::Test {
 protected:
  Calendar() {
    calendar_.SetStartDay(1);
    calendar_.SetShowSelection(false);
    calendar_.SetSize(700, 800);
  }

  // The bitmap is resized and cleared to white first, so markers of an earlier painting cannot
  // satisfy a later probe. The returned reference is to the shared bitmap, which the next call
  // overwrites.
  const platform::TBitmap32& Paint() {
    bitmap_.SetSize(calendar_.Width(), calendar_.Height());
    bitmap_.Clear(platform::clWhite32);
    calendar_.PaintTo(bitmap_, bitmap_.BoundsRect());
    return bitmap_;
  }

  // A pixel just inside the top-left corner of a day cell, where no day number reaches.
  platform::TColor32 CellCorner(int column, int row) {
    // The offset of two pixels steps past the cell frame, which is drawn on the cell's own
    // top-left pixel.
    const platform::TRect cell = calendar_.CellRect(column, row);
    return bitmap_.Pixel(cell.Left + 2, cell.Top + 2);
  }

  // The reference lets a test go on configuring the stored event, for example with SetClip.
  TSelDateItem& AddEvent(platform::TDateTime date, TEventShape shape, platform::TColor color) {
    TSelDateItem& item = calendar_.GetEvents().Add(calendar_.EventDefaults());
    item.SetDate(date);
    item.SetMarkerShape(shape);
    item.SetMarkerColor(color);
    return item;
  }

  TPlannerCalendar calendar_;
  platform::TBitmap32 bitmap_;
};

// Seven columns of 99 take 693 of the 700 pixels. The week column makes it eight columns of 86, or
// 688, and moves the grid start from 1 to 86. The first cell begins 4 pixels after the grid start
// both times, at 5 and at 90.
TEST_F(Calendar, LayoutOfSevenHundredByEightHundred) {
  EXPECT_EQ(calendar_.CellWidth(), 99);
  EXPECT_EQ(calendar_.CellHeight(), 101);
  EXPECT_EQ(calendar_.GridLeft(), 1);
  EXPECT_EQ(calendar_.CellRect(1, 1), (platform::TRect{5, 115, 102, 216}));
  calendar_.SetShowWeeks(true);
  EXPECT_EQ(calendar_.CellWidth(), 86);
  EXPECT_EQ(calendar_.GridLeft(), 86);
  EXPECT_EQ(calendar_.CellRect(1, 1).Left, 90);
  EXPECT_EQ(calendar_.WeekRect(1), (platform::TRect{0, 115, 86, 214}));
}

// The week that holds 1 January is week 1. For 2021 that is the row from 28 December, which ISO
// numbering would call 53. In December 2021 the fifth row, from 27 December, already contains 1
// January 2022, so the numbers go from 52 to 1.
TEST_F(Calendar, WeekNumbersWithTheDefaultYearStarts) {
  struct TCase {
    int year, month;
    std::vector<int> weeks;
  };
  const std::vector<TCase> cases = {{2021, 1, {1, 2, 3, 4, 5, 6}},
                                    {2021, 12, {49, 50, 51, 52, 1, 2}}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.year) + "/" + std::to_string(c.month));
    calendar_.SetDate(1, c.month, c.year);
    for (int row = 1; row <= 6; ++row)
      EXPECT_EQ(calendar_.WeekNumber(row), c.weeks[row - 1]) << "row " << row;
  }
}

TEST_F(Calendar, DaysInMonthFollowTheLeapYearRule) {
  struct TCase {
    int month, year, days;
  };
  // 1900 divides by 100 but not by 400 and is no leap year; 2000 divides by 400 and is one.
  const std::vector<TCase> cases = {{2, 1900, 28}, {2, 2000, 29}, {2, 2024, 29}, {2, 2023, 28},
                                    {1, 2023, 31}, {4, 2023, 30}, {12, 2023, 31}};
  for (const TCase& c : cases)
    EXPECT_EQ(TPlannerCalendar::DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

// The whole date is checked before any part is stored, so a refused call leaves month and year
// together as they were. The message gives day, month and year in that order without padding.
TEST_F(Calendar, ImpossibleDatesRaiseAndKeepTheDate) {
  calendar_.SetDate(1, 3, 2024);
  struct TCase {
    int day, month, year;
    const char* message;
  };
  const std::vector<TCase> cases = {{1, 13, 2024, "Invalid date 1/13/2024"},
                                    {31, 4, 2024, "Invalid date 31/4/2024"},
                                    {29, 2, 2023, "Invalid date 29/2/2023"},
                                    {1, 1, 0, "Invalid date 1/1/0"}};
  for (const TCase& c : cases) {
    try {
      calendar_.SetDate(c.day, c.month, c.year);
      ADD_FAILURE() << c.message << " was accepted";
    } catch (const ECalendarError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(calendar_.Month(), 3);
    EXPECT_EQ(calendar_.Year(), 2024);
  }
  EXPECT_THROW(calendar_.SetMonth(13), ECalendarError);
  // A valid change after the refusals still works from the kept year 2024, and the title is
  // rebuilt with it.
  calendar_.SetMonth(2);
  EXPECT_EQ(calendar_.Title(), calendar_.BuildTitle(2, 2024));
}

TEST(YearStartAt, RefusesDaysAndMonthsOutOfRange) {
  TYearStartAt at;
  struct TCase {
    std::function<void()> set;
    const char* message;
  };
  // The lambdas share one object, so the checks after the loop show that none of the refused
  // values reached it and the four fields still hold their default of 1.
  const std::vector<TCase> cases = {
      {[&] { at.SetStartDay(32); }, "Invalid day. Should be in [1..31]"},
      {[&] { at.SetPrevYearStartDay(0); }, "Invalid day. Should be in [1..31]"},
      {[&] { at.SetStartMonth(13); }, "Invalid month. Should be in [1..12]"},
      {[&] { at.SetNextYearStartMonth(0); }, "Invalid month. Should be in [1..12]"},
  };
  for (const TCase& c : cases) {
    try {
      c.set();
      ADD_FAILURE() << c.message << " not raised";
    } catch (const ECalendarError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(at.StartDay(), 1);
  EXPECT_EQ(at.StartMonth(), 1);
  EXPECT_EQ(at.PrevYearStartDay(), 1);
  EXPECT_EQ(at.NextYearStartMonth(), 1);
}

TEST_F(Calendar, TitleFollowsTheTwoSwitches) {
  // SetName counts from 0, so index 1 is February, the month shown here as "m2".
  for (int i = 0; i < 12; ++i) calendar_.NameOfMonths().SetName(i, "m" + std::to_string(i + 1));
  calendar_.SetDate(1, 2, 2024);
  struct TCase {
    bool year, month;
    const char* title;
  };
  const std::vector<TCase> cases = {
      {true, true, "m2 2024"}, {true, false, "2024"}, {false, true, "m2"}, {false, false, ""}};
  for (const TCase& c : cases) {
    calendar_.SetshowYearInLabel(c.year);
    calendar_.SetshowMonthInLabel(c.month);
    EXPECT_EQ(calendar_.Title(), c.title);
  }
  calendar_.SetshowYearInLabel(true);
  calendar_.SetshowMonthInLabel(true);
  // The title is cut to 20 characters: 18 letters, a space and the first digit of the year remain.
  calendar_.NameOfMonths().SetName(1, "abcdefghijklmnopqr");
  EXPECT_EQ(calendar_.Title(), "abcdefghijklmnopqr 2");
  // The limit counts characters, not bytes. These 19 letters take two bytes each in UTF-8, and all
  // of them are kept together with the space that follows.
  calendar_.NameOfMonths().SetName(1, "ñáéíóúñáéíóúñáéíóúñ");
  EXPECT_EQ(calendar_.Title(), "ñáéíóúñáéíóúñáéíóúñ ");
}

TEST_F(Calendar, StartDayPlacesTheFirstOfTheMonth) {
  // 1 February 2021 is a Monday.
  calendar_.SetDate(1, 2, 2021);
  AddEvent(platform::EncodeDate(2021, 2, 1), evsRectangle, platform::clBlue);
  AddEvent(platform::EncodeDate(2021, 1, 31), evsRectangle, platform::clLime);
  const platform::TColor32 blue = platform::ColorToColor32(platform::clBlue);
  const platform::TColor32 lime = platform::ColorToColor32(platform::clLime);
  Paint();
  EXPECT_EQ(CellCorner(1, 1), blue);
  // With Sunday first, the 1st moves to column 2 and 31 January fills column 1. Its lime marker
  // shows that events of the neighbouring month are painted in the leading cells too.
  calendar_.SetStartDay(7);
  Paint();
  EXPECT_EQ(CellCorner(2, 1), blue);
  EXPECT_EQ(CellCorner(1, 1), lime);
}

TEST_F(Calendar, EventMarkersTakeTheirShape) {
  calendar_.SetDate(1, 2, 2021);
  const platform::TColor32 red = platform::ColorToColor32(platform::clRed);
  struct TCase {
    TEventShape shape;
    bool cornerPainted;  // a rectangle reaches into the corner, the other shapes do not
    bool middlePainted;  // beside the number, halfway down the left edge
  };
  const std::vector<TCase> cases = {{evsRectangle, true, true},
                                    {evsCircle, false, true},
                                    {evsSquare, false, true},
                                    {evsTriangle, false, false},
                                    {evsNone, false, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    // The list is emptied for each shape, since otherwise a rectangle from an earlier round could
    // still colour the probes.
    calendar_.GetEvents().Clear();
    AddEvent(platform::EncodeDate(2021, 2, 1), c.shape, platform::clRed);
    Paint();
    const platform::TRect cell = calendar_.CellRect(1, 1);
    EXPECT_EQ(CellCorner(1, 1) == red, c.cornerPainted);
    EXPECT_EQ(bitmap_.Pixel(cell.Left + 8, (cell.Top + cell.Bottom) / 2) == red, c.middlePainted);
  }
}

TEST_F(Calendar, ClipPictureFillsTheTopLeftThirdOfItsCell) {
  calendar_.SetDate(1, 2, 2021);
  platform::TBitmap32 clip(30, 30);
  clip.Clear(platform::ColorToColor32(platform::clBlue));
  // The event has no marker, so blue in the cell can only come from the clip picture.
  AddEvent(platform::EncodeDate(2021, 2, 3), evsNone, platform::clRed).SetClip(&clip, "blue");
  Paint();
  const platform::TRect cell = calendar_.CellRect(3, 1);
  // The picture's side is a third of the cell width, 32 for a cell of 97. The probes sit two
  // pixels inside and two pixels outside that edge.
  const int side = cell.Width() / 3;
  EXPECT_EQ(bitmap_.Pixel(cell.Left + side - 2, cell.Top + side - 2),
            platform::ColorToColor32(platform::clBlue));
  EXPECT_NE(bitmap_.Pixel(cell.Left + side + 2, cell.Top + 2),
            platform::ColorToColor32(platform::clBlue));
}

TEST_F(Calendar, LeadingCellsAreFramedOnlyWhenDrawn) {
  // 1 March 2021 is a Monday, 1 April a Thursday: three leading cells.
  calendar_.SetDate(1, 4, 2021);
  // Frames are switched on for both rounds, so the only difference in the leading cell is whether
  // its day is drawn. The 1st, in column 4, is framed either way.
  calendar_.Setshowcaselles(true);
  for (const bool before : {false, true}) {
    calendar_.SetShowDaysBefore(before);
    Paint();
    const platform::TRect lead = calendar_.CellRect(1, 1);
    EXPECT_EQ(bitmap_.Pixel(lead.Left, lead.Top) == platform::clBlack32, before);
    const platform::TRect first = calendar_.CellRect(4, 1);
    EXPECT_EQ(bitmap_.Pixel(first.Left, first.Top), platform::clBlack32);
  }
}

// The line lies underneath the weekday names and appears from a font height of 24 on; 12 and 40
// test the two sides of that limit.
TEST_F(Calendar, SeparatorOnlyBelowAWeekdayFontOfTwentyFourPixels) {
  const platform::TColor32 line = platform::ColorToColor32(platform::clGray);
  for (const int height : {12, 40}) {
    SCOPED_TRACE(height);
    TCalendarFont font = calendar_.DayFont();
    font.Font.Height = height;
    calendar_.SetDayFont(font);
    Paint();
    int lines = 0;
    // Rows 0 and H - 1 hold the outer frame.
    for (int y = 1; y < bitmap_.Height() - 1; ++y)
      if (bitmap_.Pixel(3, y) == line && bitmap_.Pixel(bitmap_.Width() - 3, y) == line) ++lines;
    EXPECT_EQ(lines, height >= 24 ? 1 : 0);
  }
}

TEST_F(Calendar, VersionChangesWithWhatIsShown) {
  uint64_t version = calendar_.Version();
  // The order matters: the change of text edits the event added just before it. Names and events
  // are separate objects, yet their changes must reach the calendar's version as well.
  const std::vector<std::function<void()>> changes = {
      [&] { calendar_.SetMonth(5); },
      [&] { calendar_.SetShowWeeks(true); },
      [&] { calendar_.NameOfDays().SetName(0, "L"); },
      [&] { AddEvent(platform::EncodeDate(2021, 2, 1), evsRectangle, platform::clRed); },
      [&] { calendar_.GetEvents().Items(0).SetText("x"); },
      [&] { calendar_.SetCaptionColor(platform::clRed); },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    changes[i]();
    EXPECT_NE(calendar_.Version(), version) << "change " << i;
    version = calendar_.Version();
  }
  // Setting the size it already has must not raise the version, or an unchanged calendar would be
  // painted anew.
  calendar_.SetSize(700, 800);
  EXPECT_EQ(calendar_.Version(), version);
}

TEST(CalendarPainter, GradientBandsStepFromStartToEnd) {
  platform::TBitmap32 bitmap(8, 4);
  bitmap.Clear(platform::clWhite32);
  TPlannerCalendar calendar;
  TCalendarPainter painter(calendar, bitmap);
  // Four bands over 8 pixels are 2 pixels wide each. Band i takes i/4 of the way to the end
  // colour, so red is 0, 63.75, 127.5 and 191.25 before rounding, and the full 255 is not reached.
  painter.FillGradient(0x000000, 0x0000FF, true, bitmap.BoundsRect(), 4);
  const std::vector<uint8_t> reds = {0, 0, 64, 64, 128, 128, 191, 191};
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(platform::RedComponent(bitmap.Pixel(x, 2)), reds[x]) << "x " << x;
  // A step count of 0 must not divide by zero; the area gets the start colour. The probed corner
  // held red 191 from the first call, so black shows that it was painted.
  painter.FillGradient(0x000000, 0x00FF00, false, bitmap.BoundsRect(), 0);
  EXPECT_EQ(bitmap.Pixel(7, 3), platform::clBlack32);
}

}  // namespace
}  // namespace album
