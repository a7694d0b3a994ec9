#pragma once

#include <QSocketNotifier>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "foundation/util/instance_channel.h"
#include "platform/local_socket.h"

namespace foundation {

// The channel between copies of the program over a local socket that only this user can reach.
// A request is the line "raise"; the first copy answers "ok" after running its handler.
class TLocalInstanceChannel : public IInstanceChannel {
 public:
  // socketFile: where the first copy listens (TInstanceLock::DefaultChannelName).
  explicit TLocalInstanceChannel(std::filesystem::path socketFile);
  ~TLocalInstanceChannel() override;

  bool Listen(std::function<void()> onRaise) override;
  // Waits up to timeoutMs for each step of the answer.
  bool RequestRaise() override;
  void SetTimeout(int timeoutMs) { FTimeoutMs = timeoutMs; }

 private:
  // A notifier that a handler of its own may drop: it goes quiet at once and is deleted later.
  struct TQuietLater {
    void operator()(QSocketNotifier* notifier) const;
  };
  using TNotifier = std::unique_ptr<QSocketNotifier, TQuietLater>;
  // A later copy's connection and what it has sent so far.
  struct TConnection {
    platform::TLocalSocket Socket;
    std::string Received;
    TNotifier Notifier;
  };

  void Accept();
  void Serve(std::list<TConnection>::iterator connection);

  std::filesystem::path FSocketFile;
  platform::TLocalSocket FServer;
  TNotifier FServerNotifier;
  std::list<TConnection> FConnections;
  std::function<void()> FOnRaise;
  int FTimeoutMs = 2000;
};

}  // namespace foundation
