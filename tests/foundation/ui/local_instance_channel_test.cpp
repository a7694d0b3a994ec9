#include "foundation/ui/local_instance_channel.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <atomic>
#include <thread>

#include "support/temp_dir.h"
#include "ui_test_app.h"

namespace foundation {
namespace {

// Runs the asking copy on its own thread while this one serves the listening copy's events.
bool AskWhileServing(TLocalInstanceChannel& asking) {
  std::atomic<bool> finished = false;
  bool answered = false;
  std::thread client([&] {
    answered = asking.RequestRaise();
    finished = true;
  });
  QElapsedTimer timer;
  timer.start();
  while (!finished && timer.elapsed() < 10000) App().processEvents(QEventLoop::AllEvents, 20);
  client.join();
  return answered;
}

TEST(LocalInstanceChannel, LaterCopyRaisesTheFirst) {
  App();
  testsupport::TempDir dir;
  const QString name = QString::fromStdString((dir / "app.socket").string());
  TLocalInstanceChannel first(name);
  int raised = 0;
  ASSERT_TRUE(first.Listen([&] { ++raised; }));
  TLocalInstanceChannel second(name);
  EXPECT_TRUE(AskWhileServing(second));
  EXPECT_TRUE(AskWhileServing(second));
  EXPECT_EQ(raised, 2);
}

TEST(LocalInstanceChannel, NobodyListeningAndStrangeRequests) {
  App();
  testsupport::TempDir dir;
  const QString name = QString::fromStdString((dir / "app.socket").string());
  TLocalInstanceChannel lonely(name);
  lonely.SetTimeout(200);
  EXPECT_FALSE(lonely.RequestRaise());

  TLocalInstanceChannel first(name);
  int raised = 0;
  ASSERT_TRUE(first.Listen([&] { ++raised; }));
  std::thread stranger([&] {
    QLocalSocket socket;
    socket.connectToServer(name);
    if (socket.waitForConnected(2000)) {
      socket.write("delete everything\n");
      socket.waitForBytesWritten(2000);
      socket.waitForDisconnected(2000);
    }
  });
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < 500) App().processEvents(QEventLoop::AllEvents, 20);
  stranger.join();
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace foundation
