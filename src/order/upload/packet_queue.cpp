/*
 * Keeps saved files behind one mutex, held for the whole of each method, so an Add lands either in
 * the batch being taken or in the next one.
 */
#include "order/upload/packet_queue.h"

#include <system_error>

namespace order {

void TPacketQueue::Add(TFileSaved item) {
  std::lock_guard lock(FMutex);
  FItems.push_back(std::move(item));
}

size_t TPacketQueue::Count() const {
  std::lock_guard lock(FMutex);
  return FItems.size();
}

int64_t TPacketQueue::QueuedBytes() const {
  std::lock_guard lock(FMutex);
  int64_t total = 0;
  for (const TFileSaved& item : FItems) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(item.Path, error);
    if (!error) total += static_cast<int64_t>(size);
  }
  return total;
}

std::vector<TFileSaved> TPacketQueue::TakeAll() {
  std::lock_guard lock(FMutex);
  std::vector<TFileSaved> items(std::make_move_iterator(FItems.begin()),
                                std::make_move_iterator(FItems.end()));
  // Moving the items out leaves emptied elements behind; this removes them.
  FItems.clear();
  return items;
}

}  // namespace order
