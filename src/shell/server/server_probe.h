#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace shell {

// The one-time check whether a lab server answers: a GET of the server's root. Any answer
// counts as online except a failure; an HTTP failure naming 403 (the lab's servers forbid their
// root) is online too. Every step writes a log line; no password is logged.
class TServerProbe {
 public:
  using TLog = std::function<void(std::string_view)>;

  TServerProbe(int connectTimeoutMs, TLog log);
  bool IsServerOnline(std::string_view url) const;

  static constexpr int kReadTimeoutMs = 10000;

 private:
  int FConnectTimeout;
  TLog FLog;
};

}  // namespace shell
