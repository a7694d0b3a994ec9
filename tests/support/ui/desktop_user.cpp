#include "support/ui/desktop_user.h"

#include <spawn.h>
#include <sys/wait.h>

#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kXdotool = "/usr/bin/xdotool";
// How often the user looks, and how a drag moves: a hand's pace, which the program's drag
// thresholds and timers see as one.
constexpr auto kLookEvery = std::chrono::milliseconds(200);
constexpr int kDragSteps = 8;
constexpr const char* kStepPause = "0.05";
constexpr const char* kDragStart = "0.15";
constexpr const char* kDragRest = "0.4";

std::string Number(int value) { return std::to_string(value); }

}  // namespace

bool TDesktopUser::WaitUntil(const std::function<bool()>& seen,
                             const std::function<std::string()>& progress,
                             std::chrono::seconds stall) const {
  std::string last = Look(progress);
  auto moved = std::chrono::steady_clock::now();
  while (!Look(seen)) {
    std::this_thread::sleep_for(kLookEvery);
    std::string now = Look(progress);
    if (now != last) {
      last = std::move(now);
      moved = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - moved > stall) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> TDesktopUser::MoveSteps(QPoint global) const {
  // xdotool waits 15 s for a pointer that is already where it is sent to move.
  const bool there = FPointer == global;
  FPointer = global;
  if (there) return {"mousemove", Number(global.x()), Number(global.y())};
  return {"mousemove", "--sync", Number(global.x()), Number(global.y())};
}

void TDesktopUser::MoveTo(QPoint global) const { Run(MoveSteps(global)); }

void TDesktopUser::Click(QPoint global, int button) const {
  std::vector<std::string> steps = MoveSteps(global);
  steps.insert(steps.end(), {"click", Number(button)});
  Run(steps);
}

void TDesktopUser::DoubleClick(QPoint global) const {
  std::vector<std::string> steps = MoveSteps(global);
  steps.insert(steps.end(), {"click", "--repeat", "2", "1"});
  Run(steps);
}

void TDesktopUser::Drag(QPoint from, QPoint to) const {
  std::vector<std::string> steps = MoveSteps(from);
  steps.insert(steps.end(), {"mousedown", "1"});
  const auto moveTo = [&](QPoint at, const char* pause) {
    steps.insert(steps.end(), {"sleep", pause, "mousemove", Number(at.x()), Number(at.y())});
  };
  // A few pixels first, past the drag distance, so that the drag starts where it was pressed.
  moveTo(from + QPoint(4, 4), kDragStart);
  moveTo(from + QPoint(16, 16), kDragStart);
  for (int i = 1; i <= kDragSteps; ++i) moveTo(from + (to - from) * i / kDragSteps, kStepPause);
  // A hand rests over the target before it lets go, so that the target has taken the drag.
  moveTo(to + QPoint(1, 1), kDragRest);
  moveTo(to, kDragRest);
  steps.insert(steps.end(), {"sleep", kDragRest, "mouseup", "1"});
  FPointer = to;
  Run(steps);
}

void TDesktopUser::Type(const QString& text) const {
  Run({"type", "--delay", "30", text.toStdString()});
}

void TDesktopUser::Key(const char* keys) const { Run({"key", keys}); }

void TDesktopUser::Run(const std::vector<std::string>& arguments) const {
  std::vector<std::string> all = {kXdotool};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : all) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, kXdotool, nullptr, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("Cannot start xdotool");
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("xdotool " + arguments.front() + " failed");
}

}  // namespace testsupport
