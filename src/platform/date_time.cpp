/*
 * Converts between TDateTime values, calendar fields, clock time points and time_t, with whole
 * milliseconds since 1899-12-30 as the middle form. FromMilliseconds and ToMilliseconds hold the
 * sign rule for days before that date, and the encoding and decoding functions rely on them for
 * it. The local-time functions go through calendar fields and the C library, so their results
 * depend on the time zone of the process.
 */
#include "platform/date_time.h"

#include <cmath>

namespace platform {
namespace {

using namespace std::chrono;

constexpr double kMsPerDay = 86400000.0;
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

// Milliseconds since 1899-12-30 00:00 for a value in the class library's form.
int64_t ToMilliseconds(TDateTime value) {
  // The bound of three million days also keeps the millisecond count far inside int64_t.
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) {
    throw EDateTimeError("Invalid date and time value");
  }
  const double days = std::trunc(value);
  // For -1.25 this gives day -1 and fraction 0.25, so the sum is -86400000 + 21600000 = -64800000.
  // A fraction that rounds up to a full day carries into the next one.
  const double frac = std::fabs(value - days);
  return static_cast<int64_t>(days) * 86400000 +
         static_cast<int64_t>(std::llround(frac * kMsPerDay));
}

TDateTime FromMilliseconds(int64_t ms) {
  // Rounds the day down below zero too, so that in_day stays within 0..86399999: -64800000 gives
  // day -1 and in_day 21600000.
  const int64_t day = ms >= 0 ? ms / 86400000 : -((-ms + 86400000 - 1) / 86400000);
  const int64_t in_day = ms - day * 86400000;
  const double frac = in_day / kMsPerDay;
  // Days before the epoch keep a positive time of day: 1899-12-29 06:00 is -1.25.
  return day >= 0 ? day + frac : day - frac;
}

std::tm LocalTm(std::time_t t) {
  std::tm tm{};
  if (!localtime_r(&t, &tm)) throw EDateTimeError("Invalid date and time value");
  return tm;
}

}  // namespace

TDateTime EncodeDateTime(const TDateTimeParts& p) {
  const year_month_day ymd{year{p.Year}, month{static_cast<unsigned>(p.Month)},
                           day{static_cast<unsigned>(p.Day)}};
  // ok() refuses a day that the month lacks, such as 30 February.
  if (p.Year < 1 || p.Year > 9999 || !ymd.ok() || p.Hour < 0 || p.Hour > 23 || p.Minute < 0 ||
      p.Minute > 59 || p.Second < 0 || p.Second > 59 || p.MilliSecond < 0 || p.MilliSecond > 999) {
    throw EDateTimeError("Invalid argument to date encode");
  }
  const int64_t days = (sys_days{ymd} - kEpoch).count();
  const int64_t ms = ((p.Hour * 60 + p.Minute) * 60 + p.Second) * 1000 + p.MilliSecond;
  return FromMilliseconds(days * 86400000 + ms);
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTimeParts parts;
  parts.Year = year;
  parts.Month = month;
  parts.Day = day;
  return EncodeDateTime(parts);
}

TDateTimeParts DecodeDateTime(TDateTime value) {
  const int64_t ms = ToMilliseconds(value);
  const sys_time<milliseconds> tp = kEpoch + milliseconds{ms};
  // For times before 1970 a cast would round toward zero; floor goes to the earlier midnight, so
  // tp - d is never negative.
  const sys_days d = floor<days>(tp);
  const year_month_day ymd{d};
  const hh_mm_ss<milliseconds> hms{tp - d};
  TDateTimeParts p;
  p.Year = static_cast<int>(ymd.year());
  p.Month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  p.Day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  p.Hour = static_cast<int>(hms.hours().count());
  p.Minute = static_cast<int>(hms.minutes().count());
  p.Second = static_cast<int>(hms.seconds().count());
  p.MilliSecond = static_cast<int>(hms.subseconds().count());
  return p;
}

TDateTime DateTimeFromTimePoint(system_clock::time_point tp) {
  const auto ms = duration_cast<milliseconds>(
      tp - time_point_cast<milliseconds>(system_clock::time_point(kEpoch)));
  return FromMilliseconds(ms.count());
}

system_clock::time_point TimePointFromDateTime(TDateTime value) {
  return system_clock::time_point(kEpoch) + milliseconds{ToMilliseconds(value)};
}

TDateTime DateTimeFromUnixLocal(std::time_t t) {
  const std::tm tm = LocalTm(t);
  return EncodeDateTime(
      {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, 0});
}

std::time_t UnixFromDateTimeLocal(TDateTime value) {
  // time_t counts whole seconds, so the decoded milliseconds are dropped.
  const TDateTimeParts p = DecodeDateTime(value);
  std::tm tm{};
  tm.tm_year = p.Year - 1900;
  tm.tm_mon = p.Month - 1;
  tm.tm_mday = p.Day;
  tm.tm_hour = p.Hour;
  tm.tm_min = p.Minute;
  tm.tm_sec = p.Second;
  // A negative value lets mktime work out whether daylight saving time applies.
  tm.tm_isdst = -1;
  return std::mktime(&tm);
}

TDateTime Now() {
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // The converted time_t has whole seconds only, so the milliseconds are added as a fraction of a
  // day: 500 ms adds 500 / 86400000. A plain sum suits dates after the epoch, where fractions
  // count forward.
  return DateTimeFromUnixLocal(t) + (ms < 0 ? 0 : ms) / kMsPerDay;
}

}  // namespace platform
