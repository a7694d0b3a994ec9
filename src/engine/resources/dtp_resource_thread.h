#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {

class TdtpResource;

// The cache of decoded resources: a list of resources, most recently used first, and the one
// re-entrant lock that guards every resource of the process. Its worker keeps the first
// kKeptResources decoded (fewer when they hold more than kKeptBytes) and releases the memory of
// the rest, at most every kTrimIntervalMs and only after more than kTrimTouches touches.
class TdtpResourceThread {
 public:
  static constexpr int kKeptResources = 10;
  static constexpr int64_t kKeptBytes = 104857600;
  static constexpr int64_t kTrimIntervalMs = 2000;
  static constexpr int kTrimTouches = 20;

  // Milliseconds of a monotonic clock; tests pass their own.
  using TClock = std::function<int64_t()>;

  explicit TdtpResourceThread(TClock clock = {});
  ~TdtpResourceThread();
  TdtpResourceThread(const TdtpResourceThread&) = delete;
  TdtpResourceThread& operator=(const TdtpResourceThread&) = delete;

  // The worker: it sleeps on a condition until a trim can be due, so it costs nothing while
  // the program is idle. Tests leave it stopped and call TrimIfDue.
  void Start();
  void Stop();

  // Inserts at the front unless already listed.
  void AddResource(TdtpResource* resource);
  void RemoveResource(TdtpResource* resource);
  void TouchResource(TdtpResource* resource);
  void Trim();
  // One round of the worker: trims when more than kTrimIntervalMs passed since the last trim
  // and more than kTrimTouches touches came meanwhile. Returns whether it trimmed.
  bool TrimIfDue();

  int Count();
  // nullptr outside the list.
  TdtpResource* GetItem(int index);
  int TouchCount() const { return FTouchCount.load(std::memory_order_relaxed); }

  void Lock() { FSection.lock(); }
  void Unlock() { FSection.unlock(); }

 private:
  bool Due() const;
  void Execute();
  void Wake();

  std::recursive_mutex FSection;
  std::list<TdtpResource*> FList;
  std::unordered_map<TdtpResource*, std::list<TdtpResource*>::iterator> FListed;
  TClock FClock;
  int64_t FLastTrim;
  std::atomic<int> FTouchCount{0};

  std::mutex FWakeMutex;
  std::condition_variable FWake;
  bool FTerminated = false;
  std::thread FThread;
};

// The process's cache (created on first use, its worker not started).
TdtpResourceThread& ResourceCache();
// Starts and stops the process cache's worker (the program's start-up and shutdown).
void StartResourceCacheThread();
void StopResourceCacheThread();

// The process-wide resource lock; re-entrant. UnlockResources on a thread that does not hold
// the lock raises EResourceError instead of unlocking.
void LockResources();
void UnlockResources();
// Whether this thread holds the lock.
bool HoldsResourceLock();
// A trim at once (after a document was saved).
void TrimResourceCache();

}  // namespace engine
