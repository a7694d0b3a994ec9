#pragma once

#include <cstdint>

namespace packages {

// Directory items keep Windows FILETIMEs in UTC (100 ns since 1601-01-01) at the precision of a
// DOS date-time: two seconds of local time.

// Now, cut to the even second of local time.
uint64_t NowFileTime();

// The local DOS date-time of a FILETIME, or -1 when its local year lies outside 1980..2107.
int32_t FileTimeToLocalDosDateTime(uint64_t fileTime);

}  // namespace packages
