#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace testsupport {

// Runs the event loop until done() holds, as long as the program moves on: it gives up only
// when progress() has not changed for `stall`. So a loaded machine slows a wait down without
// failing it, and a program that stands still fails it after `stall` whatever the step.
//
//   UntilDone([&] { return sent(); }, [&] { return ShownProgress() + Bytes(inbox); });
bool UntilDone(const std::function<bool()>& done, const std::function<std::string()>& progress,
               std::chrono::seconds stall = std::chrono::seconds(90));

// Runs the event loop until the window shows on the screen and the window manager has placed
// it: exposed, and its frame where it was a moment before.
void UntilPlaced(const QWidget& window);

// What the user sees move: the shown windows, their enabled state, their progress bars'
// values and their labels' texts.
std::string ShownProgress();

// The bytes of the files under a folder (0 when there is none): an upload's or a save's
// progress.
std::string FolderBytes(const std::filesystem::path& folder);

}  // namespace testsupport
