/*
 * Turns the exception in flight into text and hands it to the installed reporter, or to standard
 * error when none is set.
 */
#include "platform/unhandled.h"

#include <exception>
#include <iostream>
#include <mutex>

namespace platform {
namespace {

std::mutex gMutex;
TExceptionReporter gReporter;

// The bare rethrow recovers the exception's type; with none being handled it would terminate the
// program.
std::string CurrentMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

void SetExceptionReporter(TExceptionReporter reporter) {
  std::lock_guard lock(gMutex);
  gReporter = std::move(reporter);
}

void ReportCurrentException(std::string_view where) noexcept {
  try {
    const std::string message = CurrentMessage();
    // Held during the reporter's call too, so a reporter must not call SetExceptionReporter.
    std::lock_guard lock(gMutex);
    if (gReporter) {
      gReporter(std::string(where), message);
    } else {
      std::cerr << where << ": " << message << std::endl;
    }
  } catch (...) {
    // A failing reporter must not take the program down.
  }
}

}  // namespace platform
