/*
 * Wraps a Unix stream socket in an object that owns its descriptor and, when listening, the file
 * it is bound to. Listen prepares the socket in a private folder and renames it to its final path;
 * Accept then hands out non-blocking connections, while Connect makes blocking ones with time
 * limits. Setting up raises system_error, but Accept, Send and Receive report trouble through
 * their results.
 */
#include "platform/local_socket.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace platform {
namespace fs = std::filesystem;

namespace {

constexpr int kBacklog = 50;

[[noreturn]] void Fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

sockaddr_un Address(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& name = path.native();
  // sun_path is a short fixed array and must also hold the closing zero, so a name that fills it
  // exactly is refused.
  if (name.empty() || name.size() >= sizeof address.sun_path) Fail(ENAMETOOLONG, name);
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  return address;
}

int NewSocket(int flags, const fs::path& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0);
  if (fd < 0) Fail(errno, path.string());
  return fd;
}

// A folder of this user's only beside path, where the socket is made before it takes its name.
class TStagingFolder {
 public:
  // mkdtemp replaces the X's in place and creates the folder with mode 0700. It lies in the same
  // parent as path because rename cannot move a file across file systems.
  explicit TStagingFolder(const fs::path& path) {
    std::string name = (path.parent_path() / ".XXXXXX").string();
    if (!::mkdtemp(name.data())) Fail(errno, name);
    FFolder = name;
  }
  ~TStagingFolder() {
    ::unlink(Socket().c_str());
    ::rmdir(FFolder.c_str());
  }
  TStagingFolder(const TStagingFolder&) = delete;
  TStagingFolder& operator=(const TStagingFolder&) = delete;

  fs::path Socket() const { return FFolder / "s"; }

 private:
  fs::path FFolder;
};

}  // namespace

TLocalSocket::TLocalSocket(int fd, fs::path boundPath)
    : FFd(fd), FBoundPath(std::move(boundPath)) {}

TLocalSocket::~TLocalSocket() { Close(); }

// The source is left with -1 and no path, so its destructor neither closes the descriptor nor
// removes the file.
TLocalSocket::TLocalSocket(TLocalSocket&& other) noexcept
    : FFd(std::exchange(other.FFd, -1)), FBoundPath(std::move(other.FBoundPath)) {
  other.FBoundPath.clear();
}

TLocalSocket& TLocalSocket::operator=(TLocalSocket&& other) noexcept {
  if (this != &other) {
    Close();
    FFd = std::exchange(other.FFd, -1);
    FBoundPath = std::move(other.FBoundPath);
    other.FBoundPath.clear();
  }
  return *this;
}

// Does nothing on a socket that is already closed or was moved from. The path is empty except on a
// listening socket, so connections never remove the file.
void TLocalSocket::Close() {
  if (FFd < 0) return;
  ::close(FFd);
  FFd = -1;
  if (!FBoundPath.empty()) ::unlink(FBoundPath.c_str());
  FBoundPath.clear();
}

// Bound, narrowed to this user and only then renamed into place, so that nobody else can ever
// reach it and a stale file there is replaced in one step.
TLocalSocket TLocalSocket::Listen(const fs::path& path) {
  // Checked first, so that a path that is too long fails before anything is created.
  const sockaddr_un final = Address(path);
  const TStagingFolder staging(path);
  // The staged path must fit sun_path as well; it can be longer than path itself when the file
  // name has fewer than nine characters.
  const sockaddr_un address = Address(staging.Socket());
  TLocalSocket socket(NewSocket(SOCK_NONBLOCK, path));
  if (::bind(socket.FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.FFd, kBacklog) != 0 || ::chmod(address.sun_path, S_IRWXU) != 0 ||
      ::rename(address.sun_path, final.sun_path) != 0)
    Fail(errno, path.string());
  // Set only after the rename succeeded: a failed attempt must not delete a file at path that it
  // did not put there. The staging folder removes what is left of such an attempt.
  socket.FBoundPath = path;
  return socket;
}

TLocalSocket TLocalSocket::Connect(const fs::path& path, std::chrono::milliseconds timeout) {
  const sockaddr_un address = Address(path);
  TLocalSocket socket(NewSocket(0, path));
  // A zero time would mean waiting for ever.
  const auto micro = std::max<std::chrono::microseconds::rep>(
      std::chrono::duration_cast<std::chrono::microseconds>(timeout).count(), 1);
  // Splits the time into whole seconds and the rest: 1500 ms becomes 1 s and 500000 µs.
  const timeval wait{static_cast<time_t>(micro / 1000000),
                     static_cast<suseconds_t>(micro % 1000000)};
  // Set before connecting, since the send limit also bounds the wait in connect.
  if (::setsockopt(socket.FFd, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait) != 0 ||
      ::setsockopt(socket.FFd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait) != 0)
    Fail(errno, path.string());
  if (::connect(socket.FFd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    Fail(errno, path.string());
  return socket;
}

TLocalSocket TLocalSocket::Accept() {
  int fd = -1;
  do {
    fd = ::accept4(FFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  // Any failure other than an interruption, not just an empty queue, leaves fd at -1 and gives an
  // invalid socket.
  return TLocalSocket(fd);
}

// send may take only part of the data, so the loop drops what went and goes on. On false, some of
// it may already have been sent.
bool TLocalSocket::Send(std::string_view data) {
  while (!data.empty()) {
    // MSG_NOSIGNAL turns a vanished peer into an error result instead of a SIGPIPE, which would
    // end the process by default.
    const ssize_t sent = ::send(FFd, data.data(), data.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    data.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

std::optional<std::string> TLocalSocket::Receive(std::size_t most) {
  std::string bytes(most, '\0');
  // Answered without a call, because a recv of zero bytes returns 0, which below means that the
  // peer has closed.
  if (most == 0) return bytes;
  ssize_t count = 0;
  do {
    count = ::recv(FFd, bytes.data(), most, 0);
  } while (count < 0 && errno == EINTR);
  // Nothing there yet, or the wait ran out.
  if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return std::string();
  // Closed by the peer, or broken.
  if (count <= 0) return std::nullopt;
  bytes.resize(static_cast<size_t>(count));
  return bytes;
}

}  // namespace platform
