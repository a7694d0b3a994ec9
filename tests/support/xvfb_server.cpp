/*
 * Runs a private Xvfb with openbox on it for one test process and takes both down again. The
 * constructor forks the server with a pipe on descriptor 3, blocks until the display number
 * arrives there, and then starts the window manager, which needs that number in its DISPLAY. Both
 * children go through StartChild and end in Stop, the manager before the server it draws on.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {
namespace {

constexpr const char* kExecutable = "/usr/bin/Xvfb";
constexpr const char* kWindowManager = "/usr/bin/openbox";
constexpr int kStartTimeoutMs = 30000;
// The descriptor on which the server tells its display number when it is ready.
constexpr int kDisplayFd = 3;

// The line a child wrote (the server its display number), or "" when it ended or did not
// answer in time.
std::string ReadLine(int fd) {
  std::string number;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (number.find('\n') == std::string::npos) {
    // Recomputed each turn, so a child that writes its line in pieces still has 30 seconds in
    // total.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
    char buffer[16];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return {};
    number.append(buffer, static_cast<size_t>(n));
  }
  return number.substr(0, number.find('\n'));
}

// Starts a child that ends with the test process, its errors to /dev/null.
template <class Exec>
pid_t StartChild(Exec exec) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    dup2(quiet, STDOUT_FILENO);
    exec();
    _exit(127);
  }
  return pid;
}

// SIGTERM first, then up to 50 waits of 100 ms, about 5 seconds, then SIGKILL. A pid of -1 must
// not reach kill, which would signal every process it may.
void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

}  // namespace

XvfbServer::XvfbServer(int width, int height) {
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  pid_ = StartChild([&] {
    // dup2 onto the same descriptor changes nothing and would leave close-on-exec set, so that
    // case clears the flag by hand.
    if (fds[1] == kDisplayFd)
      fcntl(kDisplayFd, F_SETFD, 0);
    else
      dup2(fds[1], kDisplayFd);
    execl(kExecutable, kExecutable, "-displayfd", "3", "-screen", "0", screen.c_str(), "-nolisten",
          "tcp", "-noreset", static_cast<char*>(nullptr));
  });
  // While the parent held a write end, a server that died would not show up as end of file in
  // ReadLine.
  close(fds[1]);
  if (pid_ < 0) {
    close(fds[0]);
    throw std::runtime_error("Cannot start Xvfb");
  }
  const std::string number = ReadLine(fds[0]);
  close(fds[0]);
  if (number.empty()) {
    Stop(pid_);
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
  // The destructor does not run for an object whose constructor throws, so both children are
  // stopped here.
  try {
    StartWindowManager();
  } catch (...) {
    Stop(manager_);
    Stop(pid_);
    throw;
  }
}

// The manager runs its start-up command once it manages the screen: the file that command
// makes tells the wait here.
void XvfbServer::StartWindowManager() {
  // Process 4321 on display ":7" waits for the file ending in "43217".
  const std::string ready = "/tmp/pb-xvfb-ready-" + std::to_string(getpid()) + display_.substr(1);
  const std::string startup = "touch " + ready;
  std::vector<std::string> environment = {"DISPLAY=" + display_};
  for (char** entry = environ; *entry != nullptr; ++entry)
    if (std::string_view(*entry).substr(0, 8) != "DISPLAY=") environment.emplace_back(*entry);
  std::vector<char*> envp;
  // envp points into these strings, so environment must not change from here until the fork.
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  manager_ = StartChild([&] {
    execle(kWindowManager, kWindowManager, "--sm-disable", "--startup", startup.c_str(),
           static_cast<char*>(nullptr), envp.data());
  });
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
  while (access(ready.c_str(), F_OK) != 0) {
    if (manager_ < 0 || waitpid(manager_, nullptr, WNOHANG) == manager_ ||
        std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("the window manager did not start");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  unlink(ready.c_str());
}

XvfbServer::~XvfbServer() {
  Stop(manager_);
  Stop(pid_);
}

}  // namespace testsupport
