/*
 * Runs a derived writer's Execute on its own thread and carries its questions, progress and end to
 * the user-interface thread. Start launches Run, which totals the file sizes, calls Execute,
 * settles the result and queues OnTerminate. FTerminated is the shared stop flag, which pauses
 * watch through FWake and derived code polls through Terminated.
 */
#include "order/burn/order_writer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <system_error>

#include "platform/main_thread.h"
#include "platform/unhandled.h"

namespace order {
namespace fs = std::filesystem;

TOrderWriter::TOrderWriter(IOrderWriterHost& host, std::vector<fs::path> files)
    : FHost(host), FFiles(std::move(files)) {}

TOrderWriter::~TOrderWriter() {
  Terminate();
  if (FThread.joinable()) FThread.join();
}

void TOrderWriter::Start() {
  FThread = std::thread([this] { Run(); });
}

void TOrderWriter::Terminate() {
  {
    // The flag is set under the lock so that a Pause between testing it and going to sleep cannot
    // miss the wake-up.
    std::lock_guard lock(FWaitLock);
    FTerminated = true;
  }
  FWake.notify_all();
}

void TOrderWriter::Run() {
  try {
    FTotal = 0;
    for (const fs::path& file : FFiles) {
      std::error_code error;
      const auto size = fs::file_size(file, error);
      // A file whose size cannot be read adds nothing to the total, and the failure is left for
      // Execute to meet.
      if (!error) FTotal += static_cast<int64_t>(size);
    }
    Execute();
  } catch (const std::exception& e) {
    SetResult(false, e.what());
  }
  // A cancel overrides whatever Execute reported, even a success, and also covers an Execute that
  // returned without a result.
  if (FTerminated) SetResult(false, kCancelled);
  try {
    platform::Queue([this] {
      if (OnTerminate) OnTerminate();
    });
  } catch (const std::exception&) {
    platform::ReportCurrentException("order writer");
  }
}

void TOrderWriter::SetResult(bool result, std::string text) {
  FResult = result;
  FResultText = std::move(text);
}

bool TOrderWriter::Pause(int ms) {
  std::unique_lock lock(FWaitLock);
  const auto wait = std::chrono::duration<double, std::milli>(ms * FTimeScale);
  FWake.wait_for(lock, wait, [this] { return FTerminated.load(); });
  return !FTerminated;
}

bool TOrderWriter::PauseSeconds(int seconds) {
  for (int i = 0; i < seconds; ++i)
    if (!Pause(1000)) return false;
  return !FTerminated;
}

bool TOrderWriter::Confirm(const std::string& question) {
  bool yes = false;
  // Capturing by reference and reading yes afterwards rely on Synchronize returning only once the
  // host has answered.
  platform::Synchronize([&] { yes = FHost.Confirm(question); });
  return yes;
}

void TOrderWriter::Tell(const std::string& message) {
  platform::Synchronize([&] { FHost.Tell(message); });
}

void TOrderWriter::Progress(int percent, const std::string& status) {
  platform::Synchronize([&] { FHost.ShowProgress(percent, status); });
}

std::string AskDriveQuestion(const std::string& label) {
  return "¿Grabar pedido en unidad " + label + " ?";
}

std::string NoRoomMessage(const std::string& label) { return "El pedido no cabe en " + label; }

std::string FormatMegabytes(double megabytes) {
  const auto hundredths = static_cast<long long>(std::llround(megabytes * 100));
  std::string whole = std::to_string(hundredths / 100);
  // Dots go in from the right: 1234.5 becomes 123450 hundredths, whole "1234" gets a dot at 1, and
  // the result is "1.234,50".
  for (int at = static_cast<int>(whole.size()) - 3; at > 0; at -= 3) whole.insert(at, ".");
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02lld", hundredths % 100);
  return whole + "," + fraction;
}

int Percent(int64_t value, int64_t total) {
  if (total <= 0) return 0;
  const auto percent =
      std::llround(static_cast<double>(value) * 100.0 / static_cast<double>(total));
  return static_cast<int>(std::clamp<long long>(percent, 0, 100));
}

}  // namespace order
