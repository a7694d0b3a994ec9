#pragma once

#include <cstddef>
#include <string>

namespace foundation {

// One TCP connection or listening socket of the FTP client, with a time-out on every wait.
// Failures raise EFtpError.
class TFtpSocket {
 public:
  TFtpSocket() = default;
  explicit TFtpSocket(int fd) : FFd(fd) {}
  ~TFtpSocket();
  TFtpSocket(TFtpSocket&& other) noexcept;
  TFtpSocket& operator=(TFtpSocket&& other) noexcept;
  TFtpSocket(const TFtpSocket&) = delete;
  TFtpSocket& operator=(const TFtpSocket&) = delete;

  static TFtpSocket Connect(const std::string& host, int port, int timeoutMs);
  // A listening socket on the given local address and a free port.
  static TFtpSocket Listen(const std::string& address);
  TFtpSocket Accept(int timeoutMs) const;

  bool IsOpen() const { return FFd >= 0; }
  void Close();
  // Waits up to the time-out; returns 0 at the end of the stream. While `sending` (the data
  // connection of a transfer) is still being taken in by the peer, its time-out starts anew:
  // the final reply of a transfer comes only once the server has had every byte.
  size_t ReadSome(char* buffer, size_t size, int timeoutMs,
                  const TFtpSocket* sending = nullptr) const;
  // A time-out counts only when the peer took nothing in meanwhile.
  void WriteAll(const char* data, size_t size, int timeoutMs) const;
  // No more bytes follow (the peer reads the end of the stream); the bytes written still go.
  void ShutdownWrite() const;
  // Bytes written that the peer has not acknowledged yet.
  size_t Unacknowledged() const;

  // Numeric addresses and ports of both ends.
  std::string LocalAddress() const;
  int LocalPort() const;
  std::string PeerAddress() const;
  bool IsIpv6() const;

 private:
  void Wait(short events, int timeoutMs, const TFtpSocket* sending = nullptr) const;

  int FFd = -1;
};

}  // namespace foundation
