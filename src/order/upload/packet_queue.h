#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "order/upload/file_saved.h"

namespace order {

// The production images between the export, which adds them one by one, and the upload
// thread, which takes what is there as one batch. Safe to use from both threads.
class TPacketQueue {
 public:
  void Add(TFileSaved item);
  size_t Count() const;
  // The bytes the queued files hold on disk (a missing file counts 0).
  int64_t QueuedBytes() const;
  // Everything queued, in order; the queue is empty afterwards.
  std::vector<TFileSaved> TakeAll();

 private:
  mutable std::mutex FMutex;
  std::deque<TFileSaved> FItems;
};

}  // namespace order
