#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where no exception may pass (event handlers, timer handlers, queued calls, a thread's loop),
// the exception is caught and handed to the reporter, and the program goes on.
using TExceptionReporter =
    std::function<void(const std::string& where, const std::string& message)>;

// Installs the reporter (empty: the default, which writes to standard error). Thread-safe.
void SetExceptionReporter(TExceptionReporter reporter);

// Reports the exception being handled; call it inside a catch block.
void ReportCurrentException(std::string_view where) noexcept;

// Runs f, reporting whatever it throws.
template <typename F>
void RunGuarded(std::string_view where, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    ReportCurrentException(where);
  }
}

}  // namespace platform
