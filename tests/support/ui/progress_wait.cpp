/*
 * Keeps the Qt event loop turning while a test waits. UntilDone compares progress texts and gives
 * up when they stay equal for too long; ShownProgress and FolderBytes make such texts, from
 * visible windows and from file sizes, and can be joined into one. UntilPlaced waits instead for a
 * window's frame to settle.
 */
#include "support/ui/progress_wait.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRect>
#include <QWidget>
#include <QWindow>

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Progress is looked at this often; the events run in between.
constexpr auto kLookEvery = std::chrono::milliseconds(500);
// A window's place is looked at this often until it stays.
constexpr auto kPlaceEvery = std::chrono::milliseconds(100);
// When this runs out, UntilPlaced returns just as it does for a settled window.
constexpr auto kPlacedWithin = std::chrono::seconds(10);

void RunEventsFor(std::chrono::milliseconds time) {
  const auto end = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < end)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace

bool UntilDone(const std::function<bool()>& done, const std::function<std::string()>& progress,
               std::chrono::seconds stall) {
  using clock = std::chrono::steady_clock;
  std::string last = progress();
  auto moved = clock::now();
  auto looked = moved;
  while (!done()) {
    const auto now = clock::now();
    // done() is asked on each pass, progress() only after kLookEvery. A stall is therefore noticed
    // at the next look, about half a second late at most while the events stay short.
    if (now - looked >= kLookEvery) {
      looked = now;
      std::string seen = progress();
      if (seen != last) {
        last = std::move(seen);
        moved = now;
      } else if (now - moved > stall) {
        return false;
      }
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

void UntilPlaced(const QWidget& window) {
  const auto deadline = std::chrono::steady_clock::now() + kPlacedWithin;
  // Starts as a null rectangle, which no shown window's frame equals, so at least two looks 100 ms
  // apart must agree.
  QRect was;
  while (std::chrono::steady_clock::now() < deadline) {
    RunEventsFor(kPlaceEvery);
    const QWindow* handle = window.windowHandle();
    const QRect now = window.frameGeometry();
    if (handle != nullptr && handle->isExposed() && now == was) return;
    was = now;
  }
}

std::string ShownProgress() {
  std::string seen;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    // The sign makes a window that is merely enabled or disabled count as a change: "Sample+"
    // becomes "Sample-".
    seen += window->objectName().toStdString() + (window->isEnabled() ? "+" : "-") + "\n";
    for (const QProgressBar* bar : window->findChildren<QProgressBar*>())
      if (bar->isVisible())
        seen += std::to_string(bar->value()) + "/" + std::to_string(bar->maximum()) + "\n";
    for (const QLabel* label : window->findChildren<QLabel*>())
      if (label->isVisible()) seen += label->text().toStdString() + "\n";
  }
  return seen;
}

std::string FolderBytes(const fs::path& folder) {
  std::error_code error;
  uintmax_t bytes = 0;
  // The error_code forms keep the walk from throwing. A missing folder sets the error at once and
  // gives 0; a later error ends the walk with the bytes counted so far.
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    // A file that goes while it is counted counts nothing.
    std::error_code gone;
    const uintmax_t size = it->is_regular_file(gone) ? it->file_size(gone) : 0;
    if (!gone) bytes += size;
  }
  return std::to_string(bytes);
}

}  // namespace testsupport
