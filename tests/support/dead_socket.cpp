/*
 * Binds a Unix stream socket to the path and closes it without calling listen, so the file stays
 * behind and a connection to it is refused.
 */
#include "support/dead_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace testsupport {

void LeaveDeadSocket(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.native().size() >= sizeof address.sun_path)
    throw std::system_error(ENAMETOOLONG, std::generic_category(), path.string());
  std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  // close may overwrite errno, so the outcome of bind is saved before it.
  const int error = errno;
  ::close(fd);
  if (!bound) throw std::system_error(error, std::generic_category(), path.string());
}

}  // namespace testsupport
