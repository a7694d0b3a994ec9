/*
 * Keeps a most-recently-used list of resources and has a worker thread release the memory of those
 * far down it. Touches move a resource to the front and are counted; once enough have come the
 * worker wakes, waits out the rest of the interval and trims. FSection guards the list and
 * FWakeMutex the worker's sleep. A thread may take FWakeMutex while it holds FSection, so the
 * worker drops FWakeMutex before trimming; the opposite order could deadlock.
 */
#include "engine/resources/dtp_resource_thread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "engine/resources/dtp_resource.h"
#include "platform/unhandled.h"

namespace engine {

namespace {

int64_t SteadyMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

thread_local int tLockDepth = 0;

}  // namespace

TdtpResourceThread::TdtpResourceThread(TClock clock)
    : FClock(clock ? std::move(clock) : TClock(SteadyMilliseconds)), FLastTrim(FClock()) {}

TdtpResourceThread::~TdtpResourceThread() { Stop(); }

void TdtpResourceThread::Start() {
  if (FThread.joinable()) return;
  {
    std::lock_guard lock(FWakeMutex);
    FTerminated = false;
  }
  FThread = std::thread([this] { Execute(); });
}

// The caller must not hold the resource lock: the worker may be waiting for it in Trim, and the
// join would then never end.
void TdtpResourceThread::Stop() {
  if (!FThread.joinable()) return;
  {
    std::lock_guard lock(FWakeMutex);
    FTerminated = true;
  }
  FWake.notify_all();
  FThread.join();
}

void TdtpResourceThread::AddResource(TdtpResource* resource) {
  std::lock_guard lock(FSection);
  if (FListed.count(resource)) return;
  FList.push_front(resource);
  FListed.emplace(resource, FList.begin());
}

void TdtpResourceThread::RemoveResource(TdtpResource* resource) {
  std::lock_guard lock(FSection);
  const auto found = FListed.find(resource);
  if (found == FListed.end()) return;
  FList.erase(found->second);
  FListed.erase(found);
}

void TdtpResourceThread::TouchResource(TdtpResource* resource) {
  std::lock_guard lock(FSection);
  if (FList.empty() || FList.front() == resource) return;
  const auto found = FListed.find(resource);
  // Splicing moves the node without invalidating its iterator, so FListed needs no update.
  if (found != FListed.end()) FList.splice(FList.begin(), FList, found->second);
  // Equality wakes the worker once per round, at touch 21; later touches change nothing it waits
  // for.
  if (FTouchCount.fetch_add(1, std::memory_order_relaxed) + 1 == kTrimTouches + 1) Wake();
}

// The first resources stay decoded while the total before them is within kKeptBytes.
void TdtpResourceThread::Trim() {
  std::lock_guard lock(FSection);
  if (FList.size() <= static_cast<size_t>(kKeptResources)) return;
  std::vector<TdtpResource*> released;
  int64_t total = 0;
  int index = 0;
  for (TdtpResource* resource : FList) {
    // The total is tested before the size is added, so the resource that crosses the limit stays.
    // In a list of more than ten whose first sizes are 60, 60 and 10 MiB, the first two stay, and
    // the third and all after it go.
    if (index < kKeptResources && total <= kKeptBytes) {
      total += resource->MemorySize();
    } else {
      released.push_back(resource);
    }
    ++index;
  }
  for (TdtpResource* resource : released) {
    platform::RunGuarded("TdtpResourceThread.Trim", [&] { resource->ReleaseMemory(); });
  }
}

bool TdtpResourceThread::Due() const {
  return TouchCount() > kTrimTouches && FClock() - FLastTrim > kTrimIntervalMs;
}

bool TdtpResourceThread::TrimIfDue() {
  if (!Due()) return false;
  Trim();
  FLastTrim = FClock();
  FTouchCount.store(0, std::memory_order_relaxed);
  return true;
}

int TdtpResourceThread::Count() {
  std::lock_guard lock(FSection);
  return static_cast<int>(FList.size());
}

TdtpResource* TdtpResourceThread::GetItem(int index) {
  std::lock_guard lock(FSection);
  if (index < 0 || index >= static_cast<int>(FList.size())) return nullptr;
  auto it = FList.begin();
  std::advance(it, index);
  return *it;
}

void TdtpResourceThread::Wake() {
  // With the mutex taken, the worker either has yet to test its conditions or is already waiting,
  // so the notification is not lost.
  std::lock_guard lock(FWakeMutex);
  FWake.notify_all();
}

// Waits without polling: until enough touches came, then until the interval is over.
void TdtpResourceThread::Execute() {
  // Housekeeping: below normal priority where the system allows it.
  (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 5);
  std::unique_lock lock(FWakeMutex);
  while (!FTerminated) {
    if (TouchCount() <= kTrimTouches) {
      FWake.wait(lock);
      continue;
    }
    // The extra millisecond matches the strict comparison in Due: after a trim at 5000, the wait
    // at 6500 is 501 ms and ends at 7001, when 2001 > 2000 holds.
    const int64_t wait = FLastTrim + kTrimIntervalMs + 1 - FClock();
    if (wait > 0) {
      FWake.wait_for(lock, std::chrono::milliseconds(wait));
      continue;
    }
    lock.unlock();
    platform::RunGuarded("TdtpResourceThread.Execute", [this] { TrimIfDue(); });
    lock.lock();
  }
}

TdtpResourceThread& ResourceCache() {
  static TdtpResourceThread cache;
  return cache;
}

void StartResourceCacheThread() { ResourceCache().Start(); }
void StopResourceCacheThread() { ResourceCache().Stop(); }

void LockResources() {
  ResourceCache().Lock();
  ++tLockDepth;
}

void UnlockResources() {
  // Unlocking a recursive mutex the thread does not own is undefined, so the depth is checked
  // first; it counts only locks taken through LockResources.
  if (tLockDepth <= 0) throw EResourceError("Resource lock not held");
  --tLockDepth;
  ResourceCache().Unlock();
}

bool HoldsResourceLock() { return tLockDepth > 0; }

void TrimResourceCache() { ResourceCache().Trim(); }

}  // namespace engine
