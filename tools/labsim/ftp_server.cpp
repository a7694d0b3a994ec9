/*
 * Runs the FTP listener and gives each accepted connection its own thread and FtpSession. Start
 * binds and launches the accept thread, AcceptLoop records each socket and spawns Serve, and Serve
 * runs the session and closes its socket. Sessions share the accounts, the faults and the atomic
 * fault counters, so these must outlive every session thread; Stop joins them all to ensure that.
 */
#include "ftp_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "ftp_session.h"

namespace labsim {

FtpServer::FtpServer(std::string host, std::vector<FtpAccount> accounts, FtpFaults faults,
                     FtpCommandLog log)
    : host_(std::move(host)),
      accounts_(std::move(accounts)),
      faults_(faults),
      log_(std::move(log)) {
  // drop_appe_count defaults to 1 even when no drop is wanted, so the counter starts at 0 unless a
  // byte limit is set.
  counters_.appe_drops = faults_.drop_appe_after > 0 ? faults_.drop_appe_count : 0;
  counters_.appe_false_failures = faults_.appe_false_failures;
}

FtpServer::~FtpServer() { Stop(); }

void FtpServer::SetFault(FtpFaults& faults, const std::string& name) {
  if (name == "no-xcrc") {
    faults.no_xcrc = true;
  } else if (name == "bad-xcrc") {
    faults.bad_xcrc = true;
  } else if (name == "multiline-xcrc") {
    faults.multiline_xcrc = true;
  } else if (name == "no-extended") {
    faults.no_extended = true;
  } else if (name == "short-retr") {
    faults.short_retr = true;
  } else if (name == "truncated-retr") {
    faults.truncated_retr = true;
  } else if (name == "refuse-login") {
    faults.refuse_login = true;
  } else if (name == "refuse-mkd") {
    faults.refuse_mkd = true;
  } else if (name == "refuse-cwd") {
    faults.refuse_cwd = true;
  } else if (name == "list-unix" || name == "list-dos" || name == "list-link") {
    faults.classic_list_only = true;
    faults.list_style = name == "list-unix"  ? FtpFaults::ListStyle::Unix
                        : name == "list-dos" ? FtpFaults::ListStyle::Dos
                                             : FtpFaults::ListStyle::Link;
  } else if (name.starts_with("appe-426:")) {
    faults.appe_false_failures = std::stoi(name.substr(9));
  } else if (name.starts_with("slow-appe:")) {
    faults.slow_appe_ms = std::stoi(name.substr(10));
  } else if (name.starts_with("drop-appe:")) {
    // "drop-appe:BYTES" or "drop-appe:BYTES:COUNT"
    const std::string value = name.substr(10);
    const size_t colon = value.find(':');
    // "drop-appe:1000" drops one transfer after 1000 bytes, "drop-appe:1000:3" the first three.
    // Text that is no number makes stoul or stoi throw.
    faults.drop_appe_after = std::stoul(value.substr(0, colon));
    faults.drop_appe_count = colon == std::string::npos ? 1 : std::stoi(value.substr(colon + 1));
    if (faults.drop_appe_after == 0 || faults.drop_appe_count < 1)
      throw std::runtime_error("drop-appe needs BYTES > 0 and COUNT > 0: " + name);
  } else {
    throw std::runtime_error("Unknown FTP fault " + name);
  }
}

int FtpServer::Start(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host_.c_str(), &address.sin_addr) != 1)
    throw std::runtime_error("The FTP side listens on IPv4 loopback only, not " + host_);
  listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  if (listen_fd_ < 0 || bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
      listen(listen_fd_, 16) != 0)
    throw std::runtime_error("Cannot bind the FTP side to " + host_ + ":" + std::to_string(port));
  // With port 0 the system picks the port at bind, so the real one has to be read back.
  socklen_t length = sizeof address;
  getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  acceptor_ = std::thread([this] { AcceptLoop(); });
  return ntohs(address.sin_port);
}

void FtpServer::Stop() {
  // The destructor calls Stop again after an explicit call; the exchange turns that second run
  // into a no-op.
  if (stopping_.exchange(true)) return;
  if (listen_fd_ >= 0) shutdown(listen_fd_, SHUT_RDWR);
  // Once the acceptor is joined, no session can be added, so the shutdowns and joins below reach
  // them all.
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard lock(mutex_);
    for (const int fd : session_fds_) shutdown(fd, SHUT_RDWR);
  }
  // Joined without the lock, because Serve needs mutex_ to finish and would otherwise deadlock
  // with this loop.
  for (std::thread& session : sessions_) session.join();
  if (listen_fd_ >= 0) close(listen_fd_);
}

void FtpServer::AcceptLoop() {
  while (!stopping_) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard lock(mutex_);
    session_fds_.insert(fd);
    sessions_.emplace_back([this, fd] { Serve(fd); });
  }
}

void FtpServer::Serve(int fd) {
  try {
    FtpSession(fd, host_, accounts_, faults_, counters_, log_).Run();
  } catch (const std::exception&) {
    // A broken session ends; the server goes on.
  }
  // Erasing and closing under one lock keeps Stop from shutting down a descriptor number that the
  // system has already reused.
  std::lock_guard lock(mutex_);
  session_fds_.erase(fd);
  close(fd);
}

}  // namespace labsim
