#include "platform/local_socket.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <system_error>
#include <thread>

#include "support/dead_socket.h"
#include "support/files.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::TLocalSocket;

TLocalSocket AcceptWaiting(TLocalSocket& server) {
  for (int i = 0; i < 200; ++i) {
    TLocalSocket connection = server.Accept();
    if (connection.Valid()) return connection;
    std::this_thread::sleep_for(5ms);
  }
  return {};
}

// The listener's file is a socket that only its user may open, in the place of whatever a
// copy that ended left there, without a trace of how it got there, and gone with the listener.
TEST(LocalSocket, ListensAtThePathForThisUserOnly) {
  const testsupport::TempDir dir;
  struct Case {
    const char* name;
    void (*leave)(const fs::path&);
  };
  const Case cases[] = {
      {"nothing there", [](const fs::path&) {}},
      {"a dead copy's socket", testsupport::LeaveDeadSocket},
      {"a plain file", [](const fs::path& path) { testsupport::WriteFileBytes(path, "old"); }},
  };
  for (const Case& c : cases) {
    const fs::path path = dir / "app.socket";
    c.leave(path);
    {
      const TLocalSocket server = TLocalSocket::Listen(path);
      struct stat status {};
      ASSERT_EQ(::lstat(path.c_str(), &status), 0) << c.name;
      EXPECT_TRUE(S_ISSOCK(status.st_mode)) << c.name;
      EXPECT_EQ(status.st_mode & 0777, 0700u) << c.name;
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
          << c.name;
      EXPECT_NO_THROW(TLocalSocket::Connect(path, 1s)) << c.name;
    }
    EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << c.name;
  }
}

// Nobody listening, at a dead copy's socket or at no file at all, is an error at once.
TEST(LocalSocket, ConnectingWhereNobodyListensFails) {
  const testsupport::TempDir dir;
  testsupport::LeaveDeadSocket(dir / "dead.socket");
  for (const fs::path& path : {dir / "dead.socket", dir / "none.socket"})
    EXPECT_THROW(TLocalSocket::Connect(path, 1s), std::system_error) << path;
  EXPECT_THROW(TLocalSocket::Listen(dir / "no folder" / "app.socket"), std::system_error);
}

// Bytes go both ways; a receiver learns when nothing came in time and when the peer has gone.
TEST(LocalSocket, CarriesBytesAndTellsAnEndedPeer) {
  const testsupport::TempDir dir;
  TLocalSocket server = TLocalSocket::Listen(dir / "app.socket");
  EXPECT_FALSE(server.Accept().Valid()) << "none waits";
  TLocalSocket client = TLocalSocket::Connect(dir / "app.socket", 100ms);
  TLocalSocket connection = AcceptWaiting(server);
  ASSERT_TRUE(connection.Valid());

  EXPECT_EQ(connection.Receive(16), "") << "nothing sent yet, and an accepted one never waits";
  EXPECT_EQ(client.Receive(16), "") << "the client waited its time";
  ASSERT_TRUE(client.Send("hello\n"));
  EXPECT_EQ(connection.Receive(3), "hel");
  EXPECT_EQ(connection.Receive(16), "lo\n");
  ASSERT_TRUE(connection.Send("ok\n"));
  EXPECT_EQ(client.Receive(16), "ok\n");

  connection = TLocalSocket();
  EXPECT_EQ(client.Receive(16), std::nullopt);
  EXPECT_FALSE(client.Send("more")) << "and no signal ends the sender";
}

}  // namespace
