/*
 * Runs the Qt dispatcher and timer against a real event loop on the test's thread. Nothing is
 * delivered unless that loop turns, so the tests create the application first and then pump events
 * through SpinUntil until their condition holds.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <thread>

#include "platform/main_thread.h"
#include "platform/ui/qt_dispatcher.h"
#include "platform/ui/qt_timer.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

QCoreApplication& App() {
  // QCoreApplication keeps references to argc and argv, so they are static and live as long as it
  // does.
  static int argc = 1;
  static char name[] = "platform_ui_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// Runs the event loop until done() or a few seconds pass.
bool SpinUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

TEST(QtDispatcher, WorkerCallsRunInTheEventLoop) {
  App();
  TQtDispatcher dispatcher;
  TScopedDispatcher installed(dispatcher);
  const auto mainId = std::this_thread::get_id();
  std::thread::id syncOn, queuedOn;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    Queue([&] { queuedOn = std::this_thread::get_id(); });
    Synchronize([&] { syncOn = std::this_thread::get_id(); });
    done = true;
  });
  // Spinning comes before the join: both calls must run on this thread, which a join would block.
  EXPECT_TRUE(SpinUntil([&] { return done.load(); }));
  worker.join();
  EXPECT_EQ(syncOn, mainId);
  EXPECT_EQ(queuedOn, mainId);
}

TEST(QtTimer, FiresWhileEnabledInTheEventLoop) {
  App();
  TQtTimerFactory factory;
  auto timer = factory.NewTimer();
  int count = 0;
  timer->OnTimer = [&] {
    if (++count == 3) timer->SetEnabled(false);
  };
  timer->SetInterval(5);
  EXPECT_TRUE(SpinUntil([&] { return count >= 3; }));
  // A fourth tick still on its way would show up here and break the count.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(count, 3);
}

}  // namespace
}  // namespace platform
