/*
 * Converts between Unix seconds, FILETIME ticks and packed local DOS date-times, with Unix seconds
 * as the step in the middle. The DOS form depends on the machine's time zone, so one FILETIME can
 * give different DOS values on two machines. A DOS conversion that fails says so by -1 or an empty
 * optional.
 */
#include "packages/container/sfs_time.h"

#include <ctime>

namespace packages {
namespace {

constexpr int64_t kUnixEpochInFileTimeSeconds = 11644473600;
constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

uint64_t NowFileTime() {
  const time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  // At local 10:30:21 one second is taken off, leaving :20, which a DOS time can hold.
  const int64_t seconds = int64_t{now} - local.tm_sec % 2;
  return UnixTimeToFileTime(seconds);
}

uint64_t UnixTimeToFileTime(int64_t unixTime) {
  return static_cast<uint64_t>((unixTime + kUnixEpochInFileTimeSeconds) * kTicksPerSecond);
}

int64_t FileTimeToUnixTime(uint64_t fileTime) {
  return static_cast<int64_t>(fileTime / kTicksPerSecond) - kUnixEpochInFileTimeSeconds;
}

int32_t FileTimeToLocalDosDateTime(uint64_t fileTime) {
  const auto seconds = static_cast<time_t>(FileTimeToUnixTime(fileTime));
  struct tm local {};
  if (!localtime_r(&seconds, &local)) return -1;
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return -1;
  const uint32_t date =
      static_cast<uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const uint32_t time =
      static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  // 2024-03-15 10:30:20 packs 44, 3, 15 into 0x586F and 10, 30, 10 into 0x53CA, together
  // 0x586F53CA.
  return static_cast<int32_t>((date << 16) | time);
}

std::optional<uint64_t> LocalDosDateTimeToFileTime(int32_t dosDateTime) {
  const auto bits = static_cast<uint32_t>(dosDateTime);
  struct tm local {};
  // The DOS year counts from 1980 and tm_year from 1900: 44 becomes 124, the year 2024.
  local.tm_year = static_cast<int>(bits >> 25) + 80;
  local.tm_mon = static_cast<int>((bits >> 21) & 0xF) - 1;
  local.tm_mday = static_cast<int>((bits >> 16) & 0x1F);
  local.tm_hour = static_cast<int>((bits >> 11) & 0x1F);
  local.tm_min = static_cast<int>((bits >> 5) & 0x3F);
  local.tm_sec = static_cast<int>(bits & 0x1F) * 2;
  // Lets mktime find out whether summer time holds on that date.
  local.tm_isdst = -1;
  const struct tm given = local;
  // mktime normalises out-of-range fields; a date it had to move is no valid date.
  const time_t seconds = mktime(&local);
  if (seconds == -1 || local.tm_mday != given.tm_mday || local.tm_mon != given.tm_mon ||
      given.tm_hour > 23 || given.tm_min > 59 || given.tm_sec > 59)
    return std::nullopt;
  return UnixTimeToFileTime(seconds);
}

}  // namespace packages
