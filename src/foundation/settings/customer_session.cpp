/*
 * Keeps at most one customer's credentials in a process-wide optional. A mutex guards each access,
 * and Get hands out a copy, so callers never touch the shared value outside the lock.
 */
#include "foundation/settings/customer_session.h"

#include <mutex>

namespace foundation {
namespace {

std::mutex SessionMutex;
std::optional<TCustomerCredentials> Session;

}  // namespace

void TCustomerSession::Set(TCustomerCredentials credentials) {
  std::lock_guard lock(SessionMutex);
  Session = std::move(credentials);
}

std::optional<TCustomerCredentials> TCustomerSession::Get() {
  std::lock_guard lock(SessionMutex);
  return Session;
}

void TCustomerSession::Clear() {
  std::lock_guard lock(SessionMutex);
  Session.reset();
}

}  // namespace foundation
