#include "foundation/ui/local_instance_channel.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/local_socket.h"
#include "support/dead_socket.h"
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

void Pump(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) App().processEvents(QEventLoop::AllEvents, 10);
}

// A first copy of the program in a folder of its own, counting the times it is raised.
class LocalInstanceChannel : public ::testing::Test {
 protected:
  LocalInstanceChannel() { App(); }
  void Listen() {
    ASSERT_TRUE(first.Listen([this] { ++raised; }));
  }

  testsupport::TempDir dir;
  const std::filesystem::path name = dir / "app.socket";
  TLocalInstanceChannel first{name};
  int raised = 0;
};

TEST_F(LocalInstanceChannel, LaterCopyRaisesTheFirst) {
  Listen();
  TLocalInstanceChannel second(name);
  EXPECT_TRUE(AskWhileServing(second));
  EXPECT_TRUE(AskWhileServing(second));
  EXPECT_EQ(raised, 2);
}

TEST_F(LocalInstanceChannel, NobodyListeningAndStrangeRequests) {
  TLocalInstanceChannel lonely(name);
  lonely.SetTimeout(200);
  EXPECT_FALSE(lonely.RequestRaise());

  Listen();
  std::thread stranger([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name.string()));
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

// A copy of the program from before its channel was ours spoke through Qt's local socket: a
// later copy of either kind raises this one, and this one raises an earlier first copy.
TEST_F(LocalInstanceChannel, AnEarlierSecondCopyRaisesIt) {
  Listen();
  QByteArray answer;
  std::thread earlier([&] {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(name.string()));
    if (!socket.waitForConnected(2000)) return;
    socket.write("raise\n");
    socket.waitForBytesWritten(2000);
    while (!socket.canReadLine() && socket.waitForReadyRead(2000)) {
    }
    answer = socket.readLine(64);
  });
  QElapsedTimer timer;
  timer.start();
  while (answer.isEmpty() && timer.elapsed() < 5000) Pump(20);
  earlier.join();
  EXPECT_EQ(answer, "ok\n");
  EXPECT_EQ(raised, 1);
}

TEST_F(LocalInstanceChannel, ItRaisesAnEarlierFirstCopy) {
  QLocalServer earlierFirst;
  earlierFirst.setSocketOptions(QLocalServer::UserAccessOption);
  ASSERT_TRUE(earlierFirst.listen(QString::fromStdString(name.string())));
  QObject::connect(&earlierFirst, &QLocalServer::newConnection, [&] {
    QLocalSocket* socket = earlierFirst.nextPendingConnection();
    QObject::connect(socket, &QLocalSocket::readyRead, [this, socket] {
      if (!socket->canReadLine() || socket->readLine(64) != "raise\n") return;
      ++raised;
      socket->write("ok\n");
      socket->disconnectFromServer();
    });
  });
  TLocalInstanceChannel later(name);
  EXPECT_TRUE(AskWhileServing(later));
  EXPECT_EQ(raised, 1);
}

// A copy that crashed left its socket: a later copy finds nobody there, and the next first copy
// listens in its place, reachable by this user only.
TEST_F(LocalInstanceChannel, ACrashedCopysSocketIsReplaced) {
  testsupport::LeaveDeadSocket(name);
  TLocalInstanceChannel later(name);
  EXPECT_FALSE(later.RequestRaise());

  Listen();
  struct stat status {};
  ASSERT_EQ(::lstat(name.c_str(), &status), 0);
  EXPECT_TRUE(S_ISSOCK(status.st_mode));
  EXPECT_EQ(status.st_mode & 077, 0u);
  EXPECT_TRUE(AskWhileServing(later));
  EXPECT_EQ(raised, 1);
}

// Only the whole line "raise" raises: a request that comes in pieces is answered, while another
// text, one too long, or one cut short is dropped unanswered, and a caller that stays silent
// holds up nobody.
TEST_F(LocalInstanceChannel, AnswersWholeRequestsOnly) {
  Listen();
  const auto connect = [&] {
    return platform::TLocalSocket::Connect(name, std::chrono::milliseconds(300));
  };
  const platform::TLocalSocket silent = connect();

  struct Case {
    const char* name;
    std::string request;
    bool dropped;
  };
  const Case cases[] = {
      {"another text", "delete everything\n", true},
      {"a line end of another system", "raise\r\n", true},
      {"longer than a request", std::string(100, 'r'), true},
      {"cut short", "raise", false},
  };
  for (const Case& c : cases) {
    platform::TLocalSocket stranger = connect();
    ASSERT_TRUE(stranger.Send(c.request)) << c.name;
    Pump(100);
    const std::optional<std::string> answer = stranger.Receive(16);
    if (c.dropped)
      EXPECT_EQ(answer, std::nullopt) << c.name;
    else
      EXPECT_EQ(answer, "") << c.name;
  }
  EXPECT_EQ(raised, 0);

  platform::TLocalSocket later = connect();
  ASSERT_TRUE(later.Send("ra"));
  Pump(50);
  ASSERT_TRUE(later.Send("ise\n"));
  Pump(100);
  EXPECT_EQ(later.Receive(16), "ok\n");
  EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace foundation
