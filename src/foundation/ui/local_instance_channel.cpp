#include "foundation/ui/local_instance_channel.h"

#include <QLocalSocket>
#include <cstdio>
#include <exception>

namespace foundation {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "ok\n";
// A request is one short line; anything longer is not ours.
constexpr qint64 kMaxRequest = 64;

}  // namespace

TLocalInstanceChannel::TLocalInstanceChannel(QString name, QObject* parent)
    : QObject(parent), FName(std::move(name)) {
  FServer.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&FServer, &QLocalServer::newConnection, this, &TLocalInstanceChannel::Serve);
}

// A socket left by a copy that crashed would block listening; the caller holds the instance
// lock, so no live copy owns it.
bool TLocalInstanceChannel::Listen(std::function<void()> onRaise) {
  FOnRaise = std::move(onRaise);
  QLocalServer::removeServer(FName);
  return FServer.listen(FName);
}

void TLocalInstanceChannel::Serve() {
  while (QLocalSocket* socket = FServer.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kMaxRequest) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(kMaxRequest);
      if (line != kRequest) {
        socket->abort();
        return;
      }
      try {
        if (FOnRaise) FOnRaise();
      } catch (const std::exception& error) {
        std::fprintf(stderr, "instance channel: %s\n", error.what());
      }
      socket->write(kAnswer);
      socket->disconnectFromServer();
    });
  }
}

bool TLocalInstanceChannel::RequestRaise() {
  QLocalSocket socket;
  socket.connectToServer(FName);
  if (!socket.waitForConnected(FTimeoutMs)) return false;
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(FTimeoutMs)) return false;
  while (!socket.canReadLine())
    if (!socket.waitForReadyRead(FTimeoutMs)) return false;
  return socket.readLine(kMaxRequest) == kAnswer;
}

}  // namespace foundation
