#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/util/worker_pool.h"
#include "sources/thumbs/thumbnail_decode_target.h"

namespace sources {

// Decodes the pictures of the targets on screen (a browser's viewers, a folder picker's tiles) on
// a worker pool, the most wanted first, and hands each picture to its target on the main thread
// (through the program's dispatcher), which repaints it. A target freed or given another file
// before its picture arrives drops the picture; one no longer wanted before its decode began is
// not decoded. Destroying the queue drops what has not begun and waits for the decodes running,
// so none reaches the dispatcher after it; a pool task not yet begun finds the queue closed and
// ends.
//
//   queue.Want({on-screen viewers..., the next page...});  // from each paint
class TThumbnailDecodeQueue {
 public:
  explicit TThumbnailDecodeQueue(foundation::TWorkerPool& pool = foundation::TWorkerPool::Shared());
  ~TThumbnailDecodeQueue();
  TThumbnailDecodeQueue(const TThumbnailDecodeQueue&) = delete;
  TThumbnailDecodeQueue& operator=(const TThumbnailDecodeQueue&) = delete;

  // Main thread: the targets whose pictures are wanted, most wanted first. Replaces the earlier
  // wish: what it asked for and no worker has begun is dropped unless asked for again.
  void Want(const std::vector<TThumbnailDecodeTarget*>& targets);
  template <class T>
  void Want(const std::vector<T*>& targets) {
    Want(std::vector<TThumbnailDecodeTarget*>(targets.begin(), targets.end()));
  }

 private:
  struct TState {
    std::mutex Mutex;
    std::condition_variable Drained;
    std::deque<TThumbnailRequest> Waiting;
    unsigned Workers = 0;   // pool tasks posted that take from Waiting
    unsigned Decoding = 0;  // of them, those decoding or handing a picture over
    bool Closed = false;
  };

  // A pool task: decodes waiting requests until none is left.
  static void Work(const std::shared_ptr<TState>& state);
  static void Deliver(const TThumbnailRequest& request, TThumbnailDecode decode);
  void DropWaiting();

  foundation::TWorkerPool& FPool;
  std::shared_ptr<TState> FState;
};

}  // namespace sources
