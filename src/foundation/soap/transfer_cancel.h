#pragma once

#include <atomic>

namespace foundation {

// Makes the HTTP transfers of the current thread end soon after a flag of another thread is
// set: a worker that must not outlive its owner lets the owner stop a call that would otherwise
// wait for its time-outs. A transfer checks the flag at least once a second, and at once on
// start; a cancelled call raises as a failed transfer does.
//
//   std::atomic<bool> stop{false};
//   std::thread worker([&] { TTransferCancelScope scope(stop); funcs.GetCatalog(id, 0); });
//   stop = true; worker.join();
class TTransferCancelScope {
 public:
  explicit TTransferCancelScope(const std::atomic<bool>& flag);
  ~TTransferCancelScope();
  TTransferCancelScope(const TTransferCancelScope&) = delete;
  TTransferCancelScope& operator=(const TTransferCancelScope&) = delete;

 private:
  const std::atomic<bool>* FPrevious;
};

// True while the current thread's cancel flag is set.
bool TransferCancelled();

}  // namespace foundation
