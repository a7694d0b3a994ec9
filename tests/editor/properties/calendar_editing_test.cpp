/*
 * Edits the days of a calendar shape and checks the outcome through the shape's own event text and
 * flags. Most tests place a calendar for a given month on a page, wrap it in TCalendarEditing and
 * then add or reset day items. The week number switch is static and works on the whole document
 * instead.
 */
#include "editor/properties/calendar_editing.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "album/calendar/calendar_shape.h"
#include "frame_command_fixture.h"

namespace editor {
namespace {

class CalendarEditingTest : public editortest::FrameCommandTest {
 protected:
  album::TCalendarShape& Calendar(int year, int month, int page = 0) {
    album::TCalendarShape& calendar = Add<album::TCalendarShape>(page);
    calendar.SetYear(year);
    calendar.SetMonth(month);
    return calendar;
  }
  // Counts the '@' that closes each item in the event text, so the captions used in these tests
  // must not contain that character.
  static size_t Items(const album::TCalendarShape& calendar) {
    const std::string events = calendar.GetEventsText();
    return std::count(events.begin(), events.end(), '@');
  }
};

// The range follows the length of the month, leap years included, and the asked day is clamped
// into it: 31 becomes 28 in February 2023 and 29 in February 2024, 0 becomes 1, and 12 stays.
TEST_F(CalendarEditingTest, TheDayEditRunsOverTheShownMonth) {
  const struct {
    int Year, Month, Asked;
    int First, Last, Day;
  } cases[] = {
      {2023, 2, 31, 1, 28, 28}, {2024, 2, 31, 1, 29, 29}, {2023, 1, 31, 1, 31, 31},
      {2023, 4, 0, 1, 30, 1},   {2023, 4, 12, 1, 30, 12},
  };
  for (const auto& c : cases) {
    const TCalendarEditing::TDayRange range =
        TCalendarEditing(Calendar(c.Year, c.Month)).DayRange(c.Asked);
    EXPECT_EQ(range.First, c.First) << c.Year << "-" << c.Month;
    EXPECT_EQ(range.Last, c.Last) << c.Year << "-" << c.Month;
    EXPECT_EQ(range.Day, c.Day) << c.Year << "-" << c.Month << " day " << c.Asked;
  }
}

TEST_F(CalendarEditingTest, AnEventMarksItsDayUntilTheDayIsNormalAgain) {
  album::TCalendarShape& calendar = Calendar(2023, 5);
  // Emptied after the calendar is set up, so the final count of 0 shows that adding and resetting
  // events records no undo step.
  Document().ClearUndo();
  TCalendarEditing editing(calendar);
  editing.AddEvent(14, "Cumple", 0);
  EXPECT_TRUE(editing.HasItem(14));
  EXPECT_FALSE(editing.HasItem(15));
  const std::string events = calendar.GetEventsText();
  EXPECT_NE(events.find("^Cumple^0^255^16777215^"), std::string::npos) << events;
  // A day holds one item at most: a second event on day 14 takes the place of the first instead of
  // joining it.
  editing.AddEvent(14, "Boda", 0);
  EXPECT_EQ(Items(calendar), 1u) << "the new event replaces the old one";
  editing.Reset(14);
  EXPECT_FALSE(editing.HasItem(14));
  EXPECT_EQ(Document().GetUndoCount(), 0);
}

TEST_F(CalendarEditingTest, AHolidayIsADayItemToo) {
  album::TCalendarShape& calendar = Calendar(2023, 12);
  TCalendarEditing editing(calendar);
  editing.AddHoliday(25, "Navidad", 0);
  EXPECT_TRUE(editing.HasItem(25));
  EXPECT_NE(calendar.GetEventsText().find("Navidad"), std::string::npos);
}

TEST_F(CalendarEditingTest, TheChoosersFirstEntryIsNoPicture) {
  album::TCalendarShape& calendar = Calendar(2023, 5);
  TCalendarEditing editing(calendar);
  editing.AddEvent(1, "a", 0);
  editing.AddEvent(2, "b", 1);
  const std::string events = calendar.GetEventsText();
  const size_t second = events.find('@');
  // The clip name is the last field of an item. Index 0 leaves it empty, so the text before the
  // first '@' ends with the separator '^'.
  EXPECT_EQ(events.substr(0, second).back(), '^') << "no clip name: " << events;
  // Skips the first '@' and drops the closing one, which leaves just the second item. Index 1
  // names a clip, so this item does not end with '^'.
  EXPECT_NE(events.substr(second + 1, events.size() - second - 2).back(), '^') << events;
}

TEST_F(CalendarEditingTest, WeekNumbersSwitchForEveryCalendarOfTheAlbum) {
  album::TCalendarShape& first = Calendar(2023, 1, 0);
  album::TCalendarShape& second = Calendar(2023, 2, 1);
  // A photo beside the second calendar makes the walk meet a shape that is not a calendar.
  Photo(1);
  TCalendarEditing::SetShowWeeksEverywhere(Document(), true);
  EXPECT_TRUE(first.GetShowWeeks());
  EXPECT_TRUE(second.GetShowWeeks());
  TCalendarEditing::SetShowWeeksEverywhere(Document(), false);
  EXPECT_FALSE(first.GetShowWeeks());
  EXPECT_FALSE(second.GetShowWeeks());
}

}  // namespace
}  // namespace editor
