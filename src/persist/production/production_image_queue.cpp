/*
 * Renders the added images on pool workers and hands them out one at a time in the order added.
 * Add fills the entries, Start posts one task for each, and TakeNext waits at a cursor until the
 * entry there is done. The mutex and condition variable guard the outcome fields and the stop
 * flag. Every Add must come before Start, because the tasks hold references into the entry vector,
 * which growth would leave dangling.
 */
#include "persist/production/production_image_queue.h"

#include <algorithm>

namespace persist {

namespace fs = std::filesystem;

TProductionImageQueue::TProductionImageQueue(unsigned workers)
    : FWorkerCount(std::max(1u, workers)) {}

TProductionImageQueue::~TProductionImageQueue() { Cancel(); }

void TProductionImageQueue::Add(TProductionImageJob job, fs::path output) {
  TEntry& entry = FEntries.emplace_back();
  entry.Job = std::move(job);
  entry.Output = std::move(output);
}

void TProductionImageQueue::Start() {
  if (FEntries.empty()) return;
  // Never more workers than images: 8 wanted for 3 entries makes a pool of 3.
  FPool.emplace(std::min<size_t>(FWorkerCount, FEntries.size()));
  // Sized before the first task is posted, because a resize would move the canvases under running
  // workers.
  FCanvases.resize(FPool->Workers());
  for (size_t i = 0; i < FEntries.size(); ++i)
    FPool->Post([this, i](unsigned worker) { Make(i, FCanvases[worker]); });
}

bool TProductionImageQueue::NextIs(const TProductionImageJob& job, const fs::path& output) const {
  return !FStopping && FNextToTake < FEntries.size() && FEntries[FNextToTake].Output == output &&
         FEntries[FNextToTake].Job == job;
}

TProductionImage::TResult TProductionImageQueue::TakeNext(const std::function<void()>& named) {
  std::unique_lock lock(FMutex);
  TEntry& entry = FEntries[FNextToTake];
  FDone.wait(lock, [&] { return entry.Done; });
  ++FNextToTake;
  lock.unlock();
  // Read without the lock: the worker sets Named before Finish sets Done under the mutex, and Done
  // has been seen here.
  if (entry.Named) named();
  if (entry.Failure) std::rethrow_exception(entry.Failure);
  return entry.Result;
}

void TProductionImageQueue::Cancel() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  // The flag is set before this, so tasks not yet begun return at once. Files are removed only
  // once the pool is gone, when no worker can still create one.
  FPool.reset();
  std::error_code ignored;
  for (size_t i = FNextToTake; i < FEntries.size(); ++i)
    if (FEntries[i].Named) fs::remove(FEntries[i].Output, ignored);
  // A second Cancel, such as the destructor's, then finds nothing to remove, and NextIs answers
  // false.
  FNextToTake = FEntries.size();
}

void TProductionImageQueue::Make(size_t index, platform::TBitmap32& canvas) {
  if (Stopping()) return;
  TEntry& entry = FEntries[index];
  TProductionImage::TResult result;
  std::exception_ptr failure;
  try {
    result = TProductionImage(entry.Job).Render(
        [&] {
          entry.Named = true;
          return entry.Output;
        },
        canvas);
  } catch (...) {
    failure = std::current_exception();
  }
  Finish(index, result, failure);
}

bool TProductionImageQueue::Stopping() {
  std::lock_guard lock(FMutex);
  return FStopping;
}

void TProductionImageQueue::Finish(size_t index, const TProductionImage::TResult& result,
                                   std::exception_ptr failure) {
  {
    std::lock_guard lock(FMutex);
    FEntries[index].Result = result;
    FEntries[index].Failure = failure;
    FEntries[index].Done = true;
  }
  FDone.notify_all();
}

}  // namespace persist
