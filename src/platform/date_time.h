#pragma once

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace platform {

// The class library's date and time: days since 1899-12-30 00:00, the time of day as the
// fraction. Before that day the sign belongs to the day only: -1.25 is 1899-12-29 06:00.
// It holds no time zone; the program's own stamps (Now, file times) are local time.
using TDateTime = double;

// Raised for a date or time that cannot be encoded or converted.
class EDateTimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TDateTimeParts {
  int Year = 1899, Month = 12, Day = 30;
  int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
};

// Raises EDateTimeError for fields out of range (years 1..9999).
TDateTime EncodeDateTime(const TDateTimeParts& parts);
// Midnight of that day; the same errors.
TDateTime EncodeDate(int year, int month, int day);
// Milliseconds are rounded to the nearest.
TDateTimeParts DecodeDateTime(TDateTime value);

// The same instant read as a wall-clock time without zone, and back (millisecond precision).
TDateTime DateTimeFromTimePoint(std::chrono::system_clock::time_point tp);
std::chrono::system_clock::time_point TimePointFromDateTime(TDateTime value);

// A time_t as the local wall-clock time, and a local wall-clock time as time_t.
TDateTime DateTimeFromUnixLocal(std::time_t t);
std::time_t UnixFromDateTimeLocal(TDateTime value);

// The current local time.
TDateTime Now();

}  // namespace platform
