#pragma once

namespace album {

// Where the years start for week numbers: this, the previous and the next year.
class TYearStartAt {
 public:
  int StartDay() const { return FStartDay; }
  int StartMonth() const { return FStartMonth; }
  int PrevYearStartDay() const { return FPrevYearStartDay; }
  int PrevYearStartMonth() const { return FPrevYearStartMonth; }
  int NextYearStartDay() const { return FNextYearStartDay; }
  int NextYearStartMonth() const { return FNextYearStartMonth; }
  // Days outside 1..31 and months outside 1..12 raise ECalendarError; the old value stays.
  void SetStartDay(int value) { FStartDay = CheckedDay(value); }
  void SetStartMonth(int value) { FStartMonth = CheckedMonth(value); }
  void SetPrevYearStartDay(int value) { FPrevYearStartDay = CheckedDay(value); }
  void SetPrevYearStartMonth(int value) { FPrevYearStartMonth = CheckedMonth(value); }
  void SetNextYearStartDay(int value) { FNextYearStartDay = CheckedDay(value); }
  void SetNextYearStartMonth(int value) { FNextYearStartMonth = CheckedMonth(value); }

 private:
  static int CheckedDay(int value);
  static int CheckedMonth(int value);

  int FStartDay = 1, FStartMonth = 1;
  int FPrevYearStartDay = 1, FPrevYearStartMonth = 1;
  int FNextYearStartDay = 1, FNextYearStartMonth = 1;
};

}  // namespace album
