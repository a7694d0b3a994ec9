#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QPoint>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace testsupport {

// A user at the mouse and keyboard of the X server DISPLAY names: runs on a thread of its own while
// the program's event loop runs on the main thread, moves the pointer, clicks, drags and types
// through xdotool, so that every event comes from the window system to whatever lies under the
// pointer or holds the focus. What the user sees (where a control shows, what a window says) is
// looked up on the main thread.
//
//   std::thread user([&] { TDesktopUser me; me.Click(me.Look([] { return ...; })); });
//   QApplication::exec();
class TDesktopUser {
 public:
  TDesktopUser() = default;

  // Runs what on the main thread and hands its result back.
  template <class F>
  auto Look(F what) const -> std::invoke_result_t<F> {
    using TResult = std::invoke_result_t<F>;
    if constexpr (std::is_void_v<TResult>) {
      QMetaObject::invokeMethod(QCoreApplication::instance(), what, Qt::BlockingQueuedConnection);
    } else {
      TResult result{};
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [&] { result = what(); }, Qt::BlockingQueuedConnection);
      return result;
    }
  }

  // Looks until seen() holds on the main thread, as long as progress() there changes: false
  // when it has stood still for `stall`.
  bool WaitUntil(const std::function<bool()>& seen, const std::function<std::string()>& progress,
                 std::chrono::seconds stall = std::chrono::seconds(90)) const;

  void MoveTo(QPoint global) const;
  void Click(QPoint global, int button = 1) const;
  void DoubleClick(QPoint global) const;
  // Presses at from, moves there in small steps as a hand does, releases at to.
  void Drag(QPoint from, QPoint to) const;
  void Type(const QString& text) const;
  // Keys by their X names: "Return", "Delete", "ctrl+z".
  void Key(const char* keys) const;

 private:
  // xdotool's steps that move the pointer there and wait until it is there.
  std::vector<std::string> MoveSteps(QPoint global) const;
  void Run(const std::vector<std::string>& arguments) const;

  // Where this user last put the pointer.
  mutable std::optional<QPoint> FPointer;
};

}  // namespace testsupport
