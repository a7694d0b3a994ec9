/*
 * Exercises the calendar shape through its setters, its text properties and its painting, and
 * reads the results back through getters, the inner calendar or pixels. The first tests use a
 * shape that stands on no page, so they cover content alone: dates, names, events, snapshots,
 * clones. The later ones put the shape on a 600 x 300 spread, where a new box is checked against
 * margins, locked halves and the box it replaces. That former box has to be stored under bulk
 * update first, because a plain placement would already be corrected.
 */
#include "album/calendar/calendar_shape.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "../album_test_support.h"
#include "album/calendar/calendar_clips.h"
#include "album/calendar/calendar_error.h"
#include "album/calendar/state_cal.h"
#include "album/document/album_error.h"
#include "album/shapes/bitmap_shape.h"
#include "platform/number_text.h"

namespace album {
namespace {

const TSelDateItem& Event(const TCalendarShape& shape, int index) {
  return shape.Calendar().GetEvents().Items(index);
}

int EventCount(const TCalendarShape& shape) { return shape.Calendar().GetEvents().Count(); }

// The default year follows the clock, so the expected value is computed at run time. The names
// come out as one string with a carriage return between entries, and the title joins the short
// month name and the year with a space.
TEST(CalendarShape, NewCalendarShowsJanuaryOfThisYearMondayFirst) {
  TCalendarShape shape;
  const int year = platform::DecodeDateTime(platform::Now()).Year;
  EXPECT_EQ(shape.GetMonth(), 1);
  EXPECT_EQ(shape.GetYear(), year);
  EXPECT_EQ(shape.Calendar().StartDay(), 1);
  EXPECT_EQ(shape.Calendar().Title(), "ene " + std::to_string(year));
  EXPECT_EQ(shape.GetDayNames(), "lun.\rmar.\rmié.\rjue.\rvie.\rsáb.\rdom.");
  EXPECT_EQ(shape.GetMonthNames(), "ene\rfeb\rmar\rabr\rmay\rjun\rjul\rago\rsep\roct\rnov\rdic");
  EXPECT_FALSE(shape.GetShowWeeks());
  EXPECT_EQ(shape.GetCaptionColor(), platform::clNone);
  EXPECT_EQ(shape.GetEventsText(), "");
}

// The shape swallows a bad month or year, whereas the inner calendar's own SetMonth raises
// ECalendarError for 13. Callers of the shape therefore notice a refusal only by reading the value
// back.
TEST(CalendarShape, RefusedValuesLeaveTheOldOnes) {
  TCalendarShape shape;
  shape.SetYear(2024);
  shape.SetMonth(5);
  EXPECT_NO_THROW(shape.SetMonth(13));
  EXPECT_NO_THROW(shape.SetMonth(0));
  EXPECT_NO_THROW(shape.SetYear(0));
  EXPECT_EQ(shape.GetMonth(), 5);
  EXPECT_EQ(shape.GetYear(), 2024);
  int first = 0, last = 0;
  // February has 29 days only in a leap year, so a last day of 29 also shows that 2024 is still
  // the year in force after the refused 0.
  shape.SetMonth(2);
  shape.GetMonthDayRange(first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 29);
}

// Seven day names are joined by six separators, and names that are not supplied become empty
// instead of keeping their former text. A CR LF pair counts as one break and a lone LF also ends a
// name, so "L\r\nM\nX" gives L, M, X and four blanks.
TEST(CalendarShape, NamesTakeOneLineEach) {
  TCalendarShape shape;
  shape.SetDayNames("L\r\nM\nX");
  EXPECT_EQ(shape.GetDayNames(), "L\rM\rX\r\r\r\r");
  shape.SetDayNames("");
  EXPECT_EQ(shape.GetDayNames(), "\r\r\r\r\r\r");
  // A list of two names blanks March and the months after it. GetMonthName counts from 1, so 2 is
  // February, while SetName on the same kind of object counts from 0.
  shape.SetMonthNames("a\rb");
  EXPECT_EQ(shape.Calendar().NameOfMonths().GetMonthName(2), "b");
  EXPECT_EQ(shape.Calendar().NameOfMonths().GetMonthName(3), "");
}

// A record is date^text^marker shape^marker colour^font colour^clip name and counts only when
// closed by "@". Text after the last "@" is ignored without an error.
TEST(CalendarShape, EventsTextAddsOneEventARecord) {
  TCalendarShape shape;
  // With no closing "@" there is no record here, so the short field list raises nothing.
  shape.SetEventsText("44197^none");
  EXPECT_EQ(EventCount(shape), 0);
  // Day number 44197 is 1 January 2021. Colours are decimal with red in the low byte, so 255 is
  // red and 16777215 is white. The records also cover an empty clip name, a known one and an
  // unknown one.
  shape.SetEventsText(
      "44197^Año nuevo^0^255^16777215^@44198^gato^4^0^0^gato@44199^x^1^0^0^unicornio@rest");
  ASSERT_EQ(EventCount(shape), 3);
  EXPECT_EQ(Event(shape, 0).Date(), platform::EncodeDate(2021, 1, 1));
  EXPECT_EQ(Event(shape, 0).Text(), "Año nuevo");
  EXPECT_EQ(Event(shape, 0).MarkerShape(), evsRectangle);
  EXPECT_EQ(Event(shape, 0).MarkerColor(), platform::clRed);
  EXPECT_EQ(Event(shape, 0).FontColor(), platform::clWhite);
  EXPECT_EQ(Event(shape, 0).Clip(), nullptr);
  EXPECT_EQ(Event(shape, 1).MarkerShape(), evsNone);
  ASSERT_NE(Event(shape, 1).Clip(), nullptr);
  EXPECT_EQ(Event(shape, 1).ClipName(), "gato");
  EXPECT_EQ(Event(shape, 1).Clip()->Width(), TCalendarClips::Find("gato")->Bitmap.Width());
  // An unknown clip name does not reject the record: the event is kept without a picture, so an
  // album naming a missing clip still loads its dates.
  EXPECT_EQ(Event(shape, 2).Clip(), nullptr);
}

// The bad records have, in turn, a date that is no number, a marker shape that is no number, one
// field too few and a marker shape out of range.
TEST(CalendarShape, BadRecordsRaiseAndKeepTheEventsBefore) {
  const std::vector<std::string> bad = {"x^t^0^0^0^@", "44198^t^a^0^0^@", "44198^t^0^0^@",
                                        "44198^t^9^0^0^@"};
  for (const std::string& record : bad) {
    SCOPED_TRACE(record);
    TCalendarShape shape;
    // The good record comes first to show that reading is not all or nothing: events stored before
    // the failing record stay, so a caller that catches the error holds a partly filled list.
    EXPECT_ANY_THROW(shape.SetEventsText("44197^ok^0^0^0^@" + record));
    ASSERT_EQ(EventCount(shape), 1);
    EXPECT_EQ(Event(shape, 0).Text(), "ok");
  }
}

// The text holds both separators and a literal "%40". The written form must keep a real "@" apart
// from those three characters, or reading back would split the record or change the text.
TEST(CalendarShape, EventsTextReadsBackWhatItWrites) {
  TCalendarShape shape;
  shape.AddEvent(platform::EncodeDate(2021, 3, 4) + 0.5, "a^b@c %40 d", 0, platform::clRed,
                 platform::clWhite, 3);
  // A clip index of -1 means no picture, while 3 in the event above selects "gato".
  shape.AddHoliday(platform::EncodeDate(2021, 3, 8), "fiesta", -1);
  shape.AddEvent(platform::EncodeDate(2021, 3, 9), "", 1, platform::clBlue, platform::clBlack, -1);
  const std::string text = shape.GetEventsText();
  TCalendarShape copy;
  copy.SetEventsText(text);
  ASSERT_EQ(EventCount(copy), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Event(copy, i).Date(), Event(shape, i).Date());
    EXPECT_EQ(Event(copy, i).Text(), Event(shape, i).Text());
    EXPECT_EQ(Event(copy, i).MarkerShape(), Event(shape, i).MarkerShape());
    EXPECT_EQ(Event(copy, i).MarkerColor(), Event(shape, i).MarkerColor());
    EXPECT_EQ(Event(copy, i).FontColor(), Event(shape, i).FontColor());
    EXPECT_EQ(Event(copy, i).ClipName(), Event(shape, i).ClipName());
  }
  EXPECT_EQ(Event(copy, 0).ClipName(), "gato");
  // Writing the copy again must give the identical string, so repeated saving and loading does not
  // pile up escapes.
  EXPECT_EQ(copy.GetEventsText(), text);
}

// A day holds one event. The date is matched by its whole day, so 0.75, which is 18:00, still
// replaces the event stored at midnight.
TEST(CalendarShape, AddEventReplacesTheEventOfThatDay) {
  TCalendarShape shape;
  shape.AddEvent(platform::EncodeDate(2021, 3, 4), "one", 0, platform::clRed, platform::clWhite,
                 -1);
  shape.AddEvent(platform::EncodeDate(2021, 3, 4) + 0.75, "two", 7, platform::clBlue,
                 platform::clWhite, 0);
  ASSERT_EQ(EventCount(shape), 1);
  EXPECT_EQ(Event(shape, 0).Text(), "two");
  // Marker shape 7 is out of range and falls back to the calendar's default shape. AddEvent is
  // more lenient here than the text form, which raises for a shape of 9.
  EXPECT_EQ(Event(shape, 0).MarkerShape(), shape.Calendar().EventMarkerShape());
  EXPECT_EQ(Event(shape, 0).ClipName(), "buho");
  EXPECT_TRUE(shape.HasDateItem(platform::EncodeDate(2021, 3, 4) + 0.1));
  EXPECT_FALSE(shape.HasDateItem(platform::EncodeDate(2021, 3, 5)));
  // Deleting a day that has no event is a quiet no-op and leaves the neighbouring day alone.
  shape.DeleteDateItem(platform::EncodeDate(2021, 3, 5));
  EXPECT_EQ(EventCount(shape), 1);
  // A holiday takes the same slot as an event, so it replaces the one stored for that day. It has
  // no marker and uses the weekend colour for its number.
  shape.AddHoliday(platform::EncodeDate(2021, 3, 4), "holiday", -1);
  EXPECT_EQ(Event(shape, 0).MarkerShape(), evsNone);
  EXPECT_EQ(Event(shape, 0).FontColor(), shape.Calendar().WeekendColor());
  shape.DeleteDateItem(platform::EncodeDate(2021, 3, 4));
  EXPECT_EQ(EventCount(shape), 0);
}

// Only -1 stands for no clip; -2 and 7 are errors. The index has to be checked before the old
// event of that day is removed, otherwise a failed call would lose it.
TEST(CalendarShape, ClipIndexOutsideTheListKeepsTheOldEvent) {
  for (const int clip : {-2, 7}) {
    SCOPED_TRACE(clip);
    TCalendarShape shape;
    shape.AddEvent(platform::EncodeDate(2021, 3, 4), "old", 0, platform::clRed, platform::clWhite,
                   -1);
    EXPECT_THROW(shape.AddEvent(platform::EncodeDate(2021, 3, 4), "new", 0, platform::clRed,
                                platform::clWhite, clip),
                 ECalendarError);
    EXPECT_THROW(shape.AddHoliday(platform::EncodeDate(2021, 3, 4), "new", clip), ECalendarError);
    ASSERT_EQ(EventCount(shape), 1);
    EXPECT_EQ(Event(shape, 0).Text(), "old");
  }
}

// A snapshot replaces the target's events instead of merging them, so "own" disappears. The year
// switch stays as the target had it.
TEST(CalendarShape, SnapshotCarriesTheContentButNotTheTitleSwitches) {
  TCalendarShape source;
  source.SetYear(2022);
  source.SetMonth(7);
  source.SetShowWeeks(true);
  source.SetDayNames("a\rb\rc\rd\re\rf\rg");
  source.SetCaptionColor(platform::clRed);
  source.SetPosNum(np_topright);
  source.SetShowCaselles(true);
  source.AddEvent(platform::EncodeDate(2022, 7, 4), "x", 0, platform::clRed, platform::clWhite, 2);
  std::unique_ptr<TStateTemplates> state = source.GetStateTemplates(false);
  TCalendarShape target;
  target.SetShowYearInLabel(false);
  target.AddEvent(platform::EncodeDate(2022, 7, 1), "own", 0, platform::clRed, platform::clWhite,
                  -1);
  TBitmapShape frame;
  // ApplyTo reports false for a shape of another type, and after Discard it reports false for a
  // calendar too. Callers must look at the result.
  EXPECT_FALSE(state->ApplyTo(frame, true));
  ASSERT_TRUE(state->ApplyTo(target, true));
  EXPECT_EQ(target.GetYear(), 2022);
  EXPECT_EQ(target.GetMonth(), 7);
  EXPECT_TRUE(target.GetShowWeeks());
  EXPECT_EQ(target.GetDayNames(), source.GetDayNames());
  EXPECT_EQ(target.GetCaptionColor(), platform::clRed);
  EXPECT_EQ(target.GetPosNum(), np_topright);
  EXPECT_TRUE(target.GetShowCaselles());
  EXPECT_EQ(target.GetEventsText(), source.GetEventsText());
  EXPECT_FALSE(target.GetShowYearInLabel());
  state->Discard();
  EXPECT_FALSE(state->ApplyTo(target, true));
}

TEST(CalendarShape, CopyKeepsTheContentAndSharedFlags) {
  InitAlbum();
  TCalendarShape shape;
  shape.SetYear(2023);
  shape.SetMonth(11);
  shape.SetShowYearInLabel(false);
  shape.SetMonthNames("1\r2\r3\r4\r5\r6\r7\r8\r9\r10\r11\r12");
  shape.SetCaptionTextColor(platform::clBlue);
  shape.AddEvent(platform::EncodeDate(2023, 11, 4), "a^b", 0, platform::clRed, platform::clWhite,
                 1);
  shape.SetFixedParams(true);
  shape.SetShadowEnabled(true);
  std::unique_ptr<engine::TdtpShape> clone = shape.Clone();
  auto* copy = dynamic_cast<TCalendarShape*>(clone.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetYear(), 2023);
  EXPECT_EQ(copy->GetMonth(), 11);
  // A clone carries the title switch that a snapshot leaves out. With the year hidden, the title
  // is just the eleventh month name, "11".
  EXPECT_FALSE(copy->GetShowYearInLabel());
  EXPECT_EQ(copy->GetMonthNames(), shape.GetMonthNames());
  EXPECT_EQ(copy->Calendar().Title(), "11");
  EXPECT_EQ(copy->GetCaptionTextColor(), platform::clBlue);
  EXPECT_EQ(copy->GetEventsText(), shape.GetEventsText());
  EXPECT_TRUE(copy->GetFixedParams());
  // The fixed flag travels with the clone and takes effect there: the copy refuses to be moved.
  EXPECT_FALSE(copy->AllowMove());
  EXPECT_TRUE(copy->GetShadowEnabled());
}

TEST(CalendarShape, MoveToFolderNeedsTheFolder) {
  TCalendarShape shape;
  EXPECT_THROW(shape.MoveToFolder("/nonexistent/calendar"), EAlbumError);
  EXPECT_NO_THROW(shape.MoveToFolder(std::filesystem::temp_directory_path()));
}

TEST(CalendarShape, PaintingFollowsTheContent) {
  TCalendarShape shape;
  shape.SetDocBounds(0, 0, 60, 60);
  // The scale of 2 turns 60 units into 120 pixels, so a bitmap of 130 leaves a strip at the right
  // and bottom. Pixel 125 must stay transparent there, while pixel 60 is opaque.
  shape.SetTransform({2, 0, 0, 2, 0, 0});
  const auto paint = [&] {
    platform::TBitmap32 bitmap(130, 130);
    bitmap.Clear(0);
    shape.PaintDIB(bitmap, {});
    return bitmap;
  };
  const platform::TBitmap32 january = paint();
  EXPECT_EQ(january.Pixel(60, 60) >> 24, 255u);
  EXPECT_EQ(january.Pixel(125, 125), 0u);
  // Only the first bitmap's size bounds the comparison, so both must be equally large; paint gives
  // 130 x 130 each time.
  const auto same = [](const platform::TBitmap32& a, const platform::TBitmap32& b) {
    return std::equal(a.Bits(), a.Bits() + a.Width() * a.Height(), b.Bits());
  };
  EXPECT_TRUE(same(paint(), january));
  shape.SetMonth(2);
  const platform::TBitmap32 february = paint();
  EXPECT_FALSE(same(february, january));
  // The refused month must leave the picture as it was, while the event added next falls in the
  // shown month and has to change it.
  shape.SetMonth(13);
  EXPECT_TRUE(same(paint(), february));
  shape.AddEvent(platform::EncodeDate(shape.GetYear(), 2, 10), "x", 0, platform::clRed,
                 platform::clWhite, -1);
  EXPECT_FALSE(same(paint(), february));
}

// A spread 600 x 300 with 10 mm margins whose halves are editable by the kinds given.
class CalendarPlacement : public albumtest::AlbumTest {
 protected:
  // Margins are set before the shape joins the page, since later placements depend on them. The
  // returned reference stays valid because the page takes over the same object.
  TCalendarShape& Calendar(const std::string& kinds) {
    albumtest::AddPages(Document(), {kinds});
    TPage& page = *Document().GetPage(0);
    page.SetMarginLeft(10);
    page.SetMarginTop(10);
    page.SetMarginRight(10);
    page.SetMarginBottom(10);
    Document().SetCurrentPageIndex(0);
    auto shape = std::make_unique<TCalendarShape>();
    TCalendarShape& added = *shape;
    page.AddShape(std::move(shape));
    return added;
  }

  // Bulk update stores the box as given. With "NE" it keeps (40, 40) although that lies on the
  // locked half, where a plain placement would be corrected.
  void PlaceAt(TCalendarShape& shape, float left, float top) {
    Document().SetBulkUpdate(true);
    shape.SetDocBounds(left, top, 100, 50);
    Document().SetBulkUpdate(false);
  }
};

TEST_F(CalendarPlacement, BoxesStayInsideTheMarginsOfEditablePages) {
  struct TCase {
    const char* name;
    const char* kinds;
    float left, top, width, height;
    float expectLeft, expectTop, expectWidth;
  };
  // The margins leave 10 to 590. A box of 100 at 550 is pushed back to 490, and one crossing into
  // a locked right half stops at 200, so that it ends at 300. A width of 590 exceeds the 580
  // available and restores the old box. A drop wholly on a locked half restores the old position
  // but takes the new width of 80.
  const std::vector<TCase> cases = {
      {"inside", "EE", 100, 20, 100, 50, 100, 20, 100},
      {"past the right margin", "EE", 550, 20, 100, 50, 490, 20, 100},
      {"past the top margin", "EE", 100, -20, 100, 50, 100, 10, 100},
      {"wider than the margins", "EE", 0, 0, 590, 50, 40, 40, 100},
      {"into a locked right half", "EN", 250, 20, 100, 50, 200, 20, 100},
      {"dropped on a locked half", "NE", 50, 20, 80, 50, 40, 40, 80},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The spread has to be page 0 again for each case, because the helper appends a page and then
    // works on index 0.
    NewDocument();
    TCalendarShape& shape = Calendar(c.kinds);
    PlaceAt(shape, 40, 40);
    shape.SetDocBounds(c.left, c.top, c.width, c.height);
    EXPECT_FLOAT_EQ(shape.DocLeft(), c.expectLeft);
    EXPECT_FLOAT_EQ(shape.DocTop(), c.expectTop);
    EXPECT_FLOAT_EQ(shape.DocWidth(), c.expectWidth);
  }
}

// With no earlier position to return to, the box moves to the editable half, which starts at 300,
// and lands 10 mm inside it from the left and from the top.
TEST_F(CalendarPlacement, ANewCalendarOnALockedHalfGoesToTheFirstEditableOne) {
  TCalendarShape& shape = Calendar("NE");
  shape.SetDocBounds(50, 20, 100, 50);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 310);
  EXPECT_FLOAT_EQ(shape.DocTop(), 10);
  EXPECT_FLOAT_EQ(shape.DocWidth(), 100);
}

TEST_F(CalendarPlacement, RotatedBoxesAreClampedByTheirRotatedExtent) {
  TCalendarShape& shape = Calendar("EE");
  Document().SetBulkUpdate(true);
  shape.SetDocBounds(40, 40, 100, 50);
  shape.SetDocAngle(90);
  Document().SetBulkUpdate(false);
  shape.SetDocBounds(550, 20, 100, 50);
  // Turned by 90 degrees the box extends 50 to the right of its origin and 100 above it. From
  // (550, 20) it would cover 550 to 600 and -80 to 20. Clamping to 590 and 10 moves the origin to
  // 540 and 110.
  EXPECT_FLOAT_EQ(shape.DocLeft(), 540);
  EXPECT_FLOAT_EQ(shape.DocTop(), 110);
}

TEST_F(CalendarPlacement, ARotatedBoxNeverReachesBackIntoALockedHalf) {
  // Turned by 270 degrees the box lies left of its origin: from (320, 20) it covers 270 to 320,
  // while both its origin and its far corner are on the editable half.
  TCalendarShape& shape = Calendar("NE");
  Document().SetBulkUpdate(true);
  shape.SetDocBounds(400, 40, 100, 50);
  shape.SetDocAngle(270);
  Document().SetBulkUpdate(false);
  shape.SetDocBounds(320, 20, 100, 50);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 400);
  EXPECT_FLOAT_EQ(shape.DocTop(), 40);
  // From 360 the turned box covers 310 to 360, entirely on the editable half, so it is accepted
  // unchanged.
  shape.SetDocBounds(360, 20, 100, 50);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 360);
}

// With fixed parameters the call is ignored as a whole, position and size alike, without an error.
// The same call succeeds once the flag is cleared.
TEST_F(CalendarPlacement, FixedParametersLockTheBoxInTheEditor) {
  TCalendarShape& shape = Calendar("EE");
  PlaceAt(shape, 40, 40);
  shape.SetFixedParams(true);
  Document().SetUseCopyPasteManager(false);
  shape.SetDocBounds(100, 100, 120, 60);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 40);
  EXPECT_FLOAT_EQ(shape.DocWidth(), 100);
  shape.SetFixedParams(false);
  shape.SetDocBounds(100, 100, 120, 60);
  EXPECT_FLOAT_EQ(shape.DocLeft(), 100);
  EXPECT_FLOAT_EQ(shape.DocWidth(), 120);
}

TEST_F(CalendarPlacement, SettersRefreshAndMarkTheShapeModified) {
  TCalendarShape& shape = Calendar("EE");
  shape.SetModified(false);
  shape.SetMonth(3);
  EXPECT_TRUE(shape.Modified());
  shape.SetModified(false);
  // Under bulk update a setter does not mark the shape modified, so loading code can fill in
  // values without making the album look edited.
  Document().SetBulkUpdate(true);
  shape.SetMonth(4);
  Document().SetBulkUpdate(false);
  EXPECT_FALSE(shape.Modified());
}

}  // namespace
}  // namespace album
