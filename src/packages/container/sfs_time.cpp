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
  const int64_t seconds = int64_t{now} - local.tm_sec % 2;
  return static_cast<uint64_t>((seconds + kUnixEpochInFileTimeSeconds) * kTicksPerSecond);
}

int32_t FileTimeToLocalDosDateTime(uint64_t fileTime) {
  const auto seconds = static_cast<time_t>(static_cast<int64_t>(fileTime / kTicksPerSecond) -
                                           kUnixEpochInFileTimeSeconds);
  struct tm local {};
  if (!localtime_r(&seconds, &local)) return -1;
  const int year = local.tm_year + 1900;
  if (year < 1980 || year > 2107) return -1;
  const uint32_t date =
      static_cast<uint32_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
  const uint32_t time =
      static_cast<uint32_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  return static_cast<int32_t>((date << 16) | time);
}

}  // namespace packages
