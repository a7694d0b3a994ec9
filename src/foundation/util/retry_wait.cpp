/*
 * Pauses between attempts through a replaceable sleeper shared by the whole process.
 */
#include "foundation/util/retry_wait.h"

#include <mutex>
#include <thread>
#include <utility>

namespace foundation {
namespace {

std::mutex gMutex;
TRetrySleeper gSleeper;

}  // namespace

void RetryWait() {
  TRetrySleeper sleeper;
  {
    std::lock_guard lock(gMutex);
    // Copied under the lock but called after its release, so a sleeper may itself call
    // SetRetrySleeper without deadlock.
    sleeper = gSleeper;
  }
  if (sleeper)
    sleeper(kRetryPause);
  else
    std::this_thread::sleep_for(kRetryPause);
}

TRetrySleeper SetRetrySleeper(TRetrySleeper sleeper) {
  std::lock_guard lock(gMutex);
  return std::exchange(gSleeper, std::move(sleeper));
}

}  // namespace foundation
