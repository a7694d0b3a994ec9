#pragma once

#include <cstdint>
#include <optional>

namespace packages {

// Directory items keep Windows FILETIMEs in UTC (100 ns since 1601-01-01) at the precision of a
// DOS date-time: two seconds of local time.

// Now, cut to the even second of local time.
uint64_t NowFileTime();

// The local DOS date-time of a FILETIME, or -1 when its local year lies outside 1980..2107.
int32_t FileTimeToLocalDosDateTime(uint64_t fileTime);

// The FILETIME of a local DOS date-time, or nothing when its fields are no valid date and time.
std::optional<uint64_t> LocalDosDateTimeToFileTime(int32_t dosDateTime);

// Seconds since 1970 (UTC) and FILETIMEs, both ways.
uint64_t UnixTimeToFileTime(int64_t unixTime);
int64_t FileTimeToUnixTime(uint64_t fileTime);

}  // namespace packages
