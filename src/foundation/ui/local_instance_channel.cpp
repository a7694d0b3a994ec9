#include "foundation/ui/local_instance_channel.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <system_error>

namespace foundation {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "ok\n";
// A request is one short line; anything longer is not ours.
constexpr std::size_t kMaxLine = 64;

// The first line of what arrived, with its end, once it is all there.
std::optional<std::string> FirstLine(const std::string& received) {
  const std::size_t end = received.find('\n');
  if (end == std::string::npos) return std::nullopt;
  return received.substr(0, end + 1);
}

}  // namespace

void TLocalInstanceChannel::TQuietLater::operator()(QSocketNotifier* notifier) const {
  notifier->setEnabled(false);
  notifier->deleteLater();
}

TLocalInstanceChannel::TLocalInstanceChannel(std::filesystem::path socketFile)
    : FSocketFile(std::move(socketFile)) {}

TLocalInstanceChannel::~TLocalInstanceChannel() = default;

// A socket left by a copy that crashed is replaced; the caller holds the instance lock, so no
// live copy owns it.
bool TLocalInstanceChannel::Listen(std::function<void()> onRaise) {
  FOnRaise = std::move(onRaise);
  try {
    FServer = platform::TLocalSocket::Listen(FSocketFile);
  } catch (const std::system_error&) {
    return false;
  }
  FServerNotifier.reset(new QSocketNotifier(FServer.Handle(), QSocketNotifier::Read));
  QObject::connect(FServerNotifier.get(), &QSocketNotifier::activated, [this] { Accept(); });
  return true;
}

void TLocalInstanceChannel::Accept() {
  for (;;) {
    platform::TLocalSocket socket = FServer.Accept();
    if (!socket.Valid()) return;
    TNotifier notifier(new QSocketNotifier(socket.Handle(), QSocketNotifier::Read));
    auto connection = FConnections.insert(
        FConnections.end(), TConnection{std::move(socket), std::string(), std::move(notifier)});
    QObject::connect(connection->Notifier.get(), &QSocketNotifier::activated,
                     [this, connection] { Serve(connection); });
  }
}

// Answers a whole request; drops a connection that closes, sends something else or too much.
void TLocalInstanceChannel::Serve(std::list<TConnection>::iterator connection) {
  const std::optional<std::string> received =
      connection->Socket.Receive(kMaxLine + 1 - connection->Received.size());
  if (!received) {
    FConnections.erase(connection);
    return;
  }
  connection->Received += *received;
  const std::optional<std::string> line = FirstLine(connection->Received);
  if (!line) {
    if (connection->Received.size() > kMaxLine) FConnections.erase(connection);
    return;
  }
  if (*line == kRequest) {
    // The handler may run events; this connection is answered once.
    connection->Notifier->setEnabled(false);
    try {
      if (FOnRaise) FOnRaise();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "instance channel: %s\n", error.what());
    }
    connection->Socket.Send(kAnswer);
  }
  FConnections.erase(connection);
}

bool TLocalInstanceChannel::RequestRaise() {
  try {
    platform::TLocalSocket socket =
        platform::TLocalSocket::Connect(FSocketFile, std::chrono::milliseconds(FTimeoutMs));
    if (!socket.Send(kRequest)) return false;
    std::string answer;
    while (!FirstLine(answer)) {
      const std::optional<std::string> received = socket.Receive(kMaxLine + 1 - answer.size());
      if (!received || received->empty()) return false;
      answer += *received;
    }
    return FirstLine(answer) == kAnswer;
  } catch (const std::system_error&) {
    return false;
  }
}

}  // namespace foundation
