#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A stream socket of the local (AF_UNIX) family at a path in the file system: a listening one,
// a connection it accepted, or one connected to it. Closed when the object ends.
class TLocalSocket {
 public:
  TLocalSocket() = default;
  ~TLocalSocket();
  TLocalSocket(TLocalSocket&& other) noexcept;
  TLocalSocket& operator=(TLocalSocket&& other) noexcept;

  // Listens at path. The socket appears there complete and reachable by this user only (mode
  // 0700), in place of whatever file was there (a socket left by a copy that ended); it is
  // removed when this object ends. Accept() never waits. Raises std::system_error.
  static TLocalSocket Listen(const std::filesystem::path& path);
  // Connects to the socket listening at path; connecting and each Send and Receive wait at most
  // timeout. Raises std::system_error when none listens there.
  static TLocalSocket Connect(const std::filesystem::path& path, std::chrono::milliseconds timeout);

  bool Valid() const { return FFd >= 0; }
  // For a notifier of its events.
  int Handle() const { return FFd; }
  // A waiting connection of a listening socket, which never waits to send or receive; an
  // invalid socket when none waits.
  TLocalSocket Accept();
  // False when not all of data went: the peer left, or the wait ran out.
  bool Send(std::string_view data);
  // Up to most bytes of what has arrived: empty when nothing has (the wait ran out, or none is
  // allowed), nullopt once the peer has closed the connection.
  std::optional<std::string> Receive(std::size_t most);

 private:
  explicit TLocalSocket(int fd, std::filesystem::path boundPath = {});
  void Close();

  int FFd = -1;
  // A listening socket's file.
  std::filesystem::path FBoundPath;
};

}  // namespace platform
