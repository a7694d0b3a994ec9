#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "foundation/util/worker_pool.h"
#include "persist/production/production_image.h"

namespace persist {

// The production images of an export, made ahead on one worker per core and taken in the order
// they were added, which is the order of their names. Each worker decodes into one bitmap of its
// own, so memory stays at the workers' bitmaps whatever the number of images. Images made but
// never taken (the export stopped or failed before them) are removed again.
//
//   TProductionImageQueue queue;
//   queue.Add(job, folder / "0.jpg");  // ... every image of the export, then
//   queue.Start();
//   if (queue.NextIs(job, folder / "0.jpg")) result = queue.TakeNext(takeName);
class TProductionImageQueue {
 public:
  explicit TProductionImageQueue(unsigned workers = foundation::TWorkerPool::DefaultWorkers());
  ~TProductionImageQueue();
  TProductionImageQueue(const TProductionImageQueue&) = delete;
  TProductionImageQueue& operator=(const TProductionImageQueue&) = delete;

  void Add(TProductionImageJob job, std::filesystem::path output);
  void Start();
  // Whether the next image to be taken is that job written to that file.
  bool NextIs(const TProductionImageJob& job, const std::filesystem::path& output) const;
  // Waits for the next image. Its failure is raised again; named is called first when the
  // image had taken its file name, as it does on success.
  TProductionImage::TResult TakeNext(const std::function<void()>& named);
  // Stops the images not begun, waits for the others and removes those not taken.
  void Cancel();

 private:
  struct TEntry {
    TProductionImageJob Job;
    std::filesystem::path Output;
    bool Done = false;
    bool Named = false;
    TProductionImage::TResult Result;
    std::exception_ptr Failure;
  };

  void Make(size_t index, platform::TBitmap32& canvas);
  void Finish(size_t index, const TProductionImage::TResult& result, std::exception_ptr failure);
  bool Stopping();

  const unsigned FWorkerCount;
  std::vector<TEntry> FEntries;
  std::vector<platform::TBitmap32> FCanvases;
  std::optional<foundation::TWorkerPool> FPool;
  mutable std::mutex FMutex;
  std::condition_variable FDone;
  size_t FNextToTake = 0;
  bool FStopping = false;
};

}  // namespace persist
