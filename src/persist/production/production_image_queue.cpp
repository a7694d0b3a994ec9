#include "persist/production/production_image_queue.h"

#include <algorithm>

namespace persist {

namespace fs = std::filesystem;

TProductionImageQueue::TProductionImageQueue(unsigned workers) : FWorkers(workers) {}

TProductionImageQueue::~TProductionImageQueue() { Cancel(); }

void TProductionImageQueue::Add(TProductionImageJob job, fs::path output) {
  FEntries.push_back({std::move(job), std::move(output)});
}

void TProductionImageQueue::Start() {
  const size_t count = std::min<size_t>(FWorkers.WorkerCount(), FEntries.size());
  for (size_t i = 0; i < count; ++i) FWorkers.Post([this] { Work(); });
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
  if (entry.Named) named();
  if (entry.Failure) std::rethrow_exception(entry.Failure);
  return entry.Result;
}

void TProductionImageQueue::Cancel() {
  {
    std::lock_guard lock(FMutex);
    FStopping = true;
  }
  FWorkers.Wait();
  std::error_code ignored;
  for (size_t i = FNextToTake; i < FEntries.size(); ++i)
    if (FEntries[i].Named) fs::remove(FEntries[i].Output, ignored);
  FNextToTake = FEntries.size();
}

void TProductionImageQueue::Work() {
  platform::TBitmap32 canvas;
  for (std::optional<size_t> index = Claim(); index; index = Claim()) {
    TEntry& entry = FEntries[*index];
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
    Finish(*index, result, failure);
  }
}

std::optional<size_t> TProductionImageQueue::Claim() {
  std::lock_guard lock(FMutex);
  if (FStopping || FNextToMake >= FEntries.size()) return std::nullopt;
  return FNextToMake++;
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
