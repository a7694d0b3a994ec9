/*
 * Decodes the view pictures a page still lacks on several threads at once, then gives them to
 * their frames on the calling thread. The threads share one list of items and claim entries
 * through an atomic index, so an item is worked on by a single thread. The list must be complete
 * before the first job is posted, and the frames take their pictures only after the wait has seen
 * the last item done.
 */
#include "album/shapes/view_picture_batch.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "album/document/page.h"
#include "album/shapes/bitmap_shape.h"
#include "foundation/images/image_files.h"
#include "platform/file_stream.h"

namespace album {
namespace {

struct TItem {
  TBitmapShape* Frame;
  TBitmapShape::TViewDecode Decode;
  std::unique_ptr<platform::TBitmap32> Picture;
  foundation::TPictureSize Stored;
};

// Shared by the jobs, which may start after the batch is over: they then find nothing left.
struct TBatch {
  // Takes items until none is left.
  void Run() {
    // With three items the fourth claim gets 3 and ends the loop, as it does for a job that starts
    // late.
    for (size_t i; (i = Next++) < Items.size();) {
      TItem& item = Items[i];
      try {
        platform::TFileStream file(item.Decode.File, platform::TFileMode::fmOpenRead);
        item.Picture = foundation::LoadReducedBitmap32(file, item.Decode.Size.X, item.Decode.Size.Y,
                                                       item.Stored);
      } catch (...) {
        item.Picture.reset();
      }
      // A failed decode is counted too, or WaitAll would wait for ever.
      const std::lock_guard lock(Mutex);
      ++Done;
      Finished.notify_all();
    }
  }
  void WaitAll() {
    std::unique_lock lock(Mutex);
    Finished.wait(lock, [this] { return Done == Items.size(); });
  }

  std::vector<TItem> Items;
  std::atomic<size_t> Next = 0;
  std::mutex Mutex;
  std::condition_variable Finished;
  size_t Done = 0;
};

}  // namespace

void TViewPictureBatch::DecodeAhead(TPage& page, float dpm, foundation::TWorkerPool& pool) {
  auto batch = std::make_shared<TBatch>();
  for (int i = 0; i < page.GetShapeCount(); ++i)
    if (auto* frame = dynamic_cast<TBitmapShape*>(page.GetShapes(i)))
      if (std::optional<TBitmapShape::TViewDecode> decode = frame->PendingViewDecode(dpm))
        batch->Items.push_back({frame, std::move(*decode), nullptr, {}});
  // One decode gains nothing here: the paint makes it with its own handling of failures.
  if (batch->Items.size() < 2) return;
  // The calling thread decodes as well, hence the - 1: six items and eight workers give min(6, 4,
  // 9) - 1 = 3 jobs.
  const size_t jobs = std::min<size_t>({batch->Items.size(), kSideBySide, pool.Workers() + 1}) - 1;
  for (size_t j = 0; j < jobs; ++j) pool.Post([batch](unsigned) { batch->Run(); });
  batch->Run();
  batch->WaitAll();
  for (TItem& item : batch->Items)
    if (item.Picture) item.Frame->TakeViewPicture(std::move(*item.Picture), item.Stored);
}

}  // namespace album
