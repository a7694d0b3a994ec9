/*
 * Wraps non-blocking TCP sockets so that connecting, accepting, reading and writing wait in poll
 * for a limited time. An object owns its descriptor, with -1 for none, and closes it when
 * destroyed. Reads and writes first go through one waiting routine, then try the system call and
 * repeat it if it was interrupted or not ready after all. During a write, that routine also
 * watches how much sent data is still unacknowledged, to tell a slow peer from a silent one.
 */
#include "foundation/ftp/ftp_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sockios.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/ftp/ftp_error.h"

namespace foundation {
namespace {

struct TAddrInfoDeleter {
  void operator()(addrinfo* info) const { freeaddrinfo(info); }
};

// Reads errno, so it must run before another system call can change it.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::unique_ptr<addrinfo, TAddrInfoDeleter> Resolve(const std::string& host, int port, int flags) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Limits the answer to stream sockets; without it an address could be listed once for each
  // socket type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = flags;
  addrinfo* found = nullptr;
  const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (error != 0) throw EFtpError("Cannot resolve " + host + ": " + gai_strerror(error));
  return std::unique_ptr<addrinfo, TAddrInfoDeleter>(found);
}

int NewSocket(int family) {
  // Non-blocking mode lets connect return at once and leaves the waiting to poll, where the
  // time-out applies. Close-on-exec keeps the descriptor out of programs this process starts.
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) throw EFtpError(SystemError("Cannot open a socket"));
  return fd;
}

std::string NumericHost(const sockaddr_storage& address, socklen_t length) {
  char host[NI_MAXHOST];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, nullptr,
                  0, NI_NUMERICHOST) != 0)
    throw EFtpError("Cannot read a socket address");
  return host;
}

int PortOf(const sockaddr_storage& address) {
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

}  // namespace

TFtpSocket::~TFtpSocket() { Close(); }

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
TFtpSocket::TFtpSocket(TFtpSocket&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}

TFtpSocket& TFtpSocket::operator=(TFtpSocket&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
  }
  return *this;
}

void TFtpSocket::Close() {
  // The field is set to -1 before the call, so closing twice does nothing the second time.
  if (FFd >= 0) close(std::exchange(FFd, -1));
}

TFtpSocket TFtpSocket::Connect(const std::string& host, int port, int timeoutMs) {
  const auto found = Resolve(host, port, 0);
  std::string failure = "no address";
  // The addresses are tried in the resolver's order, each with its own full time-out, so a host
  // with two silent addresses can take twice that time. The error raised at the end names the last
  // failure.
  for (const addrinfo* a = found.get(); a != nullptr; a = a->ai_next) {
    TFtpSocket s(NewSocket(a->ai_family));
    if (connect(s.FFd, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
      failure = std::strerror(errno);
      continue;
    }
    try {
      s.Wait(POLLOUT, timeoutMs);
    } catch (const EFtpError& e) {
      failure = e.what();
      continue;
    }
    int error = 0;
    socklen_t length = sizeof error;
    // The socket also becomes writable when the attempt has failed, so the pending error must be
    // read: 0 means connected.
    getsockopt(s.FFd, SOL_SOCKET, SO_ERROR, &error, &length);
    if (error == 0) return s;
    failure = std::strerror(error);
  }
  throw EFtpError("Cannot connect to " + host + ":" + std::to_string(port) + ": " + failure);
}

TFtpSocket TFtpSocket::Listen(const std::string& address) {
  // Port 0 lets the system choose a free port, which LocalPort then reports. The address must be
  // numeric, so no name lookup takes place.
  const auto found = Resolve(address, 0, AI_NUMERICHOST | AI_PASSIVE);
  TFtpSocket s(NewSocket(found->ai_family));
  if (bind(s.FFd, found->ai_addr, found->ai_addrlen) != 0 || listen(s.FFd, 1) != 0)
    throw EFtpError(SystemError("Cannot listen on " + address));
  return s;
}

TFtpSocket TFtpSocket::Accept(int timeoutMs) const {
  // The listening socket is non-blocking as well, so accepting without this wait would fail at
  // once when the server has not connected yet.
  Wait(POLLIN, timeoutMs);
  const int fd = accept4(FFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (fd < 0) throw EFtpError(SystemError("The server's data connection failed"));
  return TFtpSocket(fd);
}

void TFtpSocket::Wait(short events, int timeoutMs, const TFtpSocket* sending) const {
  size_t inFlight = sending ? sending->Unacknowledged() : 0;
  for (;;) {
    pollfd p{FFd, events, 0};
    int ready = 0;
    do {
      // An interrupted poll starts again with the full time-out.
      ready = poll(&p, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    if (ready < 0) throw EFtpError(SystemError("Waiting for the server failed"));
    // Errors and hang-ups count as ready too; the caller's next system call reports them.
    if (ready > 0) return;
    // A slow peer that is still taking the bytes in is no silent one.
    const size_t now = sending ? sending->Unacknowledged() : 0;
    // With 60000 bytes outstanding at first and 45000 after a time-out, the wait goes on; if 45000
    // remain after the next one, it fails. Without `sending` both counts are 0, so the first
    // time-out fails. The count must fall each time, so the loop ends.
    if (now >= inFlight) throw EFtpError("Read timed out");
    inFlight = now;
  }
}

size_t TFtpSocket::ReadSome(char* buffer, size_t size, int timeoutMs,
                            const TFtpSocket* sending) const {
  for (;;) {
    Wait(POLLIN, timeoutMs, sending);
    const ssize_t n = recv(FFd, buffer, size, 0);
    if (n >= 0) return static_cast<size_t>(n);
    // Data reported by poll may be gone by the time of the read, so "not ready" leads to another
    // wait.
    if (errno != EINTR && errno != EAGAIN) throw EFtpError(SystemError("Reading failed"));
  }
}

void TFtpSocket::WriteAll(const char* data, size_t size, int timeoutMs) const {
  while (size > 0) {
    Wait(POLLOUT, timeoutMs, this);
    // A send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns
    // a connection broken by the peer into an error here, not a signal that would end the process.
    const ssize_t n = send(FFd, data, size, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      throw EFtpError(SystemError("Writing failed"));
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

void TFtpSocket::ShutdownWrite() const {
  // A connection the peer has already dropped needs no end; the reply tells how it went.
  shutdown(FFd, SHUT_WR);
}

size_t TFtpSocket::Unacknowledged() const {
  int queued = 0;
  // A count that cannot be read is taken as 0, so the waiting code cannot go on for ever because
  // of it.
  if (ioctl(FFd, SIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<size_t>(queued);
}

std::string TFtpSocket::LocalAddress() const {
  // Large enough for IPv4 and IPv6; the length filled in by the call tells how much of it is used.
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
  return NumericHost(address, length);
}

int TFtpSocket::LocalPort() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
  return PortOf(address);
}

std::string TFtpSocket::PeerAddress() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getpeername(FFd, reinterpret_cast<sockaddr*>(&address), &length);
  return NumericHost(address, length);
}

bool TFtpSocket::IsIpv6() const {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  getsockname(FFd, reinterpret_cast<sockaddr*>(&address), &length);
  return address.ss_family == AF_INET6;
}

}  // namespace foundation
