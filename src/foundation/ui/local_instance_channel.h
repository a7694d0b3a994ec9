#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <functional>

#include "foundation/util/instance_channel.h"

namespace foundation {

// The channel between copies of the program over a local socket that only this user can reach.
// A request is the line "raise"; the first copy answers "ok" after running its handler.
class TLocalInstanceChannel : public QObject, public IInstanceChannel {
  Q_OBJECT

 public:
  // name: a socket path (TInstanceLock::DefaultChannelName) or a plain name.
  explicit TLocalInstanceChannel(QString name, QObject* parent = nullptr);

  bool Listen(std::function<void()> onRaise) override;
  // Waits up to timeoutMs for the answer.
  bool RequestRaise() override;
  void SetTimeout(int timeoutMs) { FTimeoutMs = timeoutMs; }

 private:
  void Serve();

  QString FName;
  QLocalServer FServer;
  std::function<void()> FOnRaise;
  int FTimeoutMs = 2000;
};

}  // namespace foundation
