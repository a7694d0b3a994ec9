/*
 * Each wish from the main thread replaces the waiting requests, and pool tasks take them from the
 * front, decode outside the lock and post the pictures back. The mutex guards the shared state,
 * while the tickets' Queued flags belong to the main thread and need no lock. The tasks hold the
 * state by shared pointer, so a late one does not need the queue object.
 */
#include "sources/thumbs/thumbnail_decode_queue.h"

#include <algorithm>

#include "platform/main_thread.h"

namespace sources {

TThumbnailDecodeQueue::TThumbnailDecodeQueue(foundation::TWorkerPool& pool)
    : FPool(pool), FState(std::make_shared<TState>()) {}

TThumbnailDecodeQueue::~TThumbnailDecodeQueue() {
  std::unique_lock lock(FState->Mutex);
  FState->Closed = true;
  FState->Waiting.clear();
  FState->Drained.wait(lock, [this] { return FState->Decoding == 0; });
}

void TThumbnailDecodeQueue::Want(const std::vector<TThumbnailDecodeTarget*>& targets) {
  // Clears the flags of requests not yet begun, so the loop below can ask for them again; a
  // running one keeps its flag and is skipped.
  DropWaiting();
  std::deque<TThumbnailRequest> wanted;
  for (TThumbnailDecodeTarget* target : targets) {
    if (!target->NeedsDecode() || (target->Ticket() != nullptr && target->Ticket()->Queued))
      continue;
    wanted.push_back(target->DecodeRequest());
    target->Ticket()->Queued = true;
  }
  unsigned start = 0;
  {
    std::lock_guard lock(FState->Mutex);
    FState->Waiting = std::move(wanted);
    const unsigned workers =
        static_cast<unsigned>(std::min<size_t>(FPool.Workers(), FState->Waiting.size()));
    // With 8 pool threads, 3 requests and 1 task already counted, 2 more are posted.
    start = workers > FState->Workers ? workers - FState->Workers : 0;
    FState->Workers += start;
  }
  for (unsigned i = 0; i < start; ++i) FPool.Post([state = FState](unsigned) { Work(state); });
}

void TThumbnailDecodeQueue::DropWaiting() {
  std::deque<TThumbnailRequest> dropped;
  {
    std::lock_guard lock(FState->Mutex);
    dropped.swap(FState->Waiting);
  }
  for (const TThumbnailRequest& request : dropped)
    if (auto ticket = request.Ticket.lock()) ticket->Queued = false;
}

void TThumbnailDecodeQueue::Work(const std::shared_ptr<TState>& state) {
  for (;;) {
    TThumbnailRequest request;
    {
      std::lock_guard lock(state->Mutex);
      if (state->Closed || state->Waiting.empty()) {
        // Leaving the count under the same lock that saw no work keeps Want from relying on a task
        // that is ending.
        --state->Workers;
        return;
      }
      request = std::move(state->Waiting.front());
      state->Waiting.pop_front();
      ++state->Decoding;
    }
    if (!request.Ticket.expired())  // else the target went or shows another file
      Deliver(request, request.Decode());
    std::lock_guard lock(state->Mutex);
    --state->Decoding;
    state->Drained.notify_all();
  }
}

void TThumbnailDecodeQueue::Deliver(const TThumbnailRequest& request, TThumbnailDecode decode) {
  auto picture = std::make_shared<TThumbnailDecode>(std::move(decode));
  try {
    platform::Queue([ticket = request.Ticket, picture] {
      // The locked ticket outlives this call even when the target drops its own.
      if (auto alive = ticket.lock()) alive->Target->TakeDecode(std::move(*picture));
    });
  } catch (const platform::EDispatcherError&) {
    // The program is closing: nobody waits for the picture.
  }
}

}  // namespace sources
