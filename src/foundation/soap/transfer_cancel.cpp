/*
 * Keeps one flag pointer per thread; each scope restores the pointer it found, so nested scopes
 * must end in reverse order, before their flags.
 */
#include "foundation/soap/transfer_cancel.h"

namespace foundation {
namespace {

thread_local const std::atomic<bool>* CurrentFlag = nullptr;

}  // namespace

TTransferCancelScope::TTransferCancelScope(const std::atomic<bool>& flag) : FPrevious(CurrentFlag) {
  CurrentFlag = &flag;
}

TTransferCancelScope::~TTransferCancelScope() { CurrentFlag = FPrevious; }

bool TransferCancelled() { return CurrentFlag != nullptr && CurrentFlag->load(); }

}  // namespace foundation
