/*
 * Runs the labsim program as a child process and talks to it over two channels: its stdout, which
 * reports the ports it got, and small HTTP requests to its /labsim paths. The constructor spawns
 * the child, reads the ports and, without TLS, pings until it is answered; the fault and status
 * setters use the same Control request. The journal is read from the file the child writes. Stop
 * ends and reaps the child, and the destructor calls it.
 */
#include "support/labsim_server.h"

#include <algorithm>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(20);
constexpr auto kStopTimeout = std::chrono::seconds(5);

// Reads the next line of the child's stdout into line, keeping what follows it in pending;
// waits at most until the deadline.
std::string ReadLine(int fd, std::chrono::steady_clock::time_point deadline, std::string& pending) {
  // line is another name for pending, so text left over from an earlier call is searched before
  // the pipe is read again.
  std::string& line = pending;
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // The remaining time is computed anew on each pass, so output that trickles in cannot extend
    // the deadline.
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) {
      throw std::runtime_error("labsim did not report its port");
    }
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    // A read of 0 means that the child closed its stdout, as it does when it exits; what it
    // printed until then goes into the message.
    if (n <= 0) throw std::runtime_error("labsim ended before listening: " + line);
    line.append(buffer, static_cast<size_t>(n));
  }
  const size_t end = line.find('\n');
  std::string first = line.substr(0, end);
  // One read may bring several lines. With "listening ...\nftp ...\n" the first is returned and
  // the second stays in pending for the next call.
  pending.erase(0, end + 1);
  return first;
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // The unsigned value keeps bytes above 127 from being negative, which isalnum does not accept
    // and which would break the shift. A space, 0x20, becomes "%20".
    const auto b = static_cast<unsigned char>(c);
    if (std::isalnum(b) || c == '-' || c == '_' || c == '.') {
      out += c;
    } else {
      out += '%';
      out += kHex[b >> 4];
      out += kHex[b & 0x0F];
    }
  }
  return out;
}

}  // namespace

LabsimServer::LabsimServer(LabsimOptions options) : options_(std::move(options)) {
  std::vector<std::string> args = {options_.executable.string(),
                                   "--data",
                                   options_.data.string(),
                                   "--secrets",
                                   options_.secrets.string(),
                                   "--host",
                                   options_.host,
                                   "--port",
                                   "0"};
  if (!options_.journal.empty()) {
    args.insert(args.end(), {"--journal", options_.journal.string()});
  }
  if (Tls()) {
    args.insert(args.end(),
                {"--tls-cert", options_.tls_cert.string(), "--tls-key", options_.tls_key.string()});
  }
  // The caller's arguments come after the built-in ones.
  args.insert(args.end(), options_.args.begin(), options_.args.end());
  std::vector<char*> argv;
  // argv holds pointers into the strings of args, so it is filled once args is complete: a later
  // insertion could move the strings. Both must live until posix_spawn returns.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env_strings;
  for (char** e = environ; *e != nullptr; ++e) env_strings.emplace_back(*e);
  // The child gets a copy of this process's environment with the extra entries appended; the
  // environment of the test itself is not changed.
  env_strings.insert(env_strings.end(), options_.env.begin(), options_.env.end());
  std::vector<char*> envp;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);

  int pipe_fds[2];
  // O_CLOEXEC keeps the pipe ends out of the child's program. The copy that dup2 makes as its
  // stdout does not carry the flag and stays open.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its write end: while it is open, ReadLine would see no end of file
  // after the child dies and would wait for the timeout instead.
  close(pipe_fds[1]);
  stdout_fd_ = pipe_fds[0];
  // posix_spawn returns an error number rather than setting errno. The destructor does not run for
  // a constructor that throws, so the read end is closed here.
  if (spawned != 0) {
    close(stdout_fd_);
    throw std::runtime_error("Cannot start " + options_.executable.string());
  }

  try {
    // One deadline covers the port lines and the pings together.
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    std::string pending;
    const std::string line = ReadLine(stdout_fd_, deadline, pending);
    if (!line.starts_with("listening ")) throw std::runtime_error("labsim said: " + line);
    // The port follows the last colon, which also works for an IPv6 address that has colons of its
    // own.
    port_ = std::stoi(line.substr(line.rfind(':') + 1));
    if (std::find(options_.args.begin(), options_.args.end(), "--ftp-port") !=
        options_.args.end()) {
      // The same pending buffer is passed again because the FTP line may have arrived together
      // with the first one.
      const std::string ftp = ReadLine(stdout_fd_, deadline, pending);
      if (!ftp.starts_with("ftp ")) throw std::runtime_error("labsim said: " + ftp);
      ftp_port_ = std::stoi(ftp.substr(ftp.rfind(':') + 1));
    }
    // Control speaks plain HTTP, so a TLS server is taken as ready once it has reported its port.
    while (!Tls() && Control("GET", "/labsim/ping") != 200) {
      if (std::chrono::steady_clock::now() > deadline)
        throw std::runtime_error("labsim does not answer");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  } catch (...) {
    // The child is already running at this point and no destructor will follow, so it is stopped
    // and reaped before the exception goes on.
    Stop();
    throw;
  }
}

LabsimServer::~LabsimServer() { Stop(); }

int LabsimServer::Stop() {
  // pid_ is -1 after the first stop, so the destructor does nothing more when a test has already
  // called Stop.
  if (pid_ < 0) return -1;
  kill(pid_, SIGTERM);
  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
  // With WNOHANG, waitpid returns 0 while the child is still running, which lets the loop watch
  // the deadline.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      // SIGKILL cannot be caught or ignored, so this wait may block; it also collects the status
      // and leaves no zombie.
      waitpid(pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  pid_ = -1;
  close(stdout_fd_);
  stdout_fd_ = -1;
  // Death by a signal is reported as a shell does: 143 for SIGTERM (128 + 15), 137 for SIGKILL
  // (128 + 9).
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string LabsimServer::HostPort() const {
  // A colon in the host marks an IPv6 address, which needs brackets to keep its colons apart from
  // the port's: "::1" with port 8080 gives "[::1]:8080".
  const bool v6 = options_.host.find(':') != std::string::npos;
  return (v6 ? "[" + options_.host + "]" : options_.host) + ":" + std::to_string(port_);
}

std::string LabsimServer::BaseUrl() const { return (Tls() ? "https://" : "http://") + HostPort(); }

void LabsimServer::SetFault(std::string_view mode, std::string_view operation, int count) {
  // The mode and operation are encoded so that characters such as '&' or '=' in them cannot split
  // the query.
  const std::string target = "/labsim/fault?mode=" + PercentEncode(mode) +
                             "&operation=" + PercentEncode(operation) +
                             "&count=" + std::to_string(count);
  if (Control("POST", target) != 200)
    throw std::runtime_error("labsim refused the fault " + std::string(mode));
}

void LabsimServer::ClearFaults() {
  if (Control("DELETE", "/labsim/fault") != 200)
    throw std::runtime_error("labsim did not clear its faults");
}

void LabsimServer::SetRootStatus(int status) {
  if (Control("POST", "/labsim/root?status=" + std::to_string(status)) != 200) {
    throw std::runtime_error("labsim refused the root status");
  }
}

std::vector<nlohmann::json> LabsimServer::Journal() const {
  std::vector<nlohmann::json> entries;
  // A journal that cannot be opened gives an empty list; a line that is not valid JSON makes parse
  // throw.
  std::ifstream in(options_.journal);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty()) entries.push_back(nlohmann::json::parse(line));
  }
  return entries;
}

int LabsimServer::Control(std::string_view method, const std::string& target) const {
  const bool v6 = options_.host.find(':') != std::string::npos;
  const int fd = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  // The five-second limits apply to single socket calls, so a server that hangs cannot block the
  // test for good.
  timeval timeout{5, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
  // sockaddr_storage is large enough for both address families; length tells connect how much of
  // it is in use.
  sockaddr_storage addr{};
  socklen_t length = 0;
  if (v6) {
    auto& a = reinterpret_cast<sockaddr_in6&>(addr);
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET6, options_.host.c_str(), &a.sin6_addr);
    length = sizeof a;
  } else {
    auto& a = reinterpret_cast<sockaddr_in&>(addr);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    inet_pton(AF_INET, options_.host.c_str(), &a.sin_addr);
    length = sizeof a;
  }
  std::string reply;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), length) == 0) {
    const std::string request = std::string(method) + " " + target +
                                " HTTP/1.1\r\nHost: " + HostPort() +
                                "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a connection closed by the server into a send error instead of a SIGPIPE
    // that would end the test process.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) ==
        static_cast<ssize_t>(request.size())) {
      char buffer[512];
      ssize_t n = 0;
      // The request asks for "Connection: close", so the end of the reply is the end of the
      // stream. A reset or a timeout also ends the loop, and what has arrived is still examined.
      while ((n = recv(fd, buffer, sizeof buffer, 0)) > 0)
        reply.append(buffer, static_cast<size_t>(n));
    }
  }
  close(fd);
  // "HTTP/1.1 200 OK"
  if (!reply.starts_with("HTTP/1.") || reply.size() < 12) return -1;
  // "HTTP/1.1 " takes 9 characters and the code the next 3, hence the minimum of 12 above.
  return std::atoi(reply.c_str() + 9);
}

}  // namespace testsupport
