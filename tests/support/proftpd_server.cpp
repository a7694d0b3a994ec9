/*
 * Runs a real proftpd for the tests. The constructor picks a loopback port, writes the account,
 * group and configuration files into the temporary folder, spawns the program with its output
 * going to a log there, and returns once the port greets. The order matters: the configuration
 * holds the port, and the program reads the configuration as it starts. The destructor ends the
 * process by the stored pid before the folder goes, because members are destroyed after the
 * destructor's body.
 */
#include "support/proftpd_server.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testsupport {
namespace {

constexpr auto kStartTimeout = std::chrono::seconds(10);

sockaddr_in Loopback(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return address;
}

// Binding to port 0 makes the kernel choose an unused port, and getsockname reads the number back.
// The socket is closed again so that proftpd can bind that port itself.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = Loopback(0);
  socklen_t length = sizeof address;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    throw std::runtime_error("No free loopback port");
  }
  close(fd);
  return ntohs(address.sin_port);
}

// An accepted connection is not enough: the first three bytes must be 220, FTP's "ready" reply. A
// refused connection or a shorter read gives false, so the caller can simply ask again.
bool Answers(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const sockaddr_in address = Loopback(port);
  const bool ok = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  char greeting[4] = {};
  const bool greeted = ok && recv(fd, greeting, 3, 0) == 3 && std::string(greeting) == "220";
  close(fd);
  return greeted;
}

// proftpd refuses account files that others may read.
void WritePrivate(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path) << text;
  chmod(path.c_str(), 0600);
}

}  // namespace

bool ProftpdServer::Available() { return access(kExecutable, X_OK) == 0; }

// Needs port_ to be set already, since the number is written into the configuration.
void ProftpdServer::WriteConfiguration(const std::filesystem::path& home) const {
  const passwd* me = getpwuid(getuid());
  const group* myGroup = getgrgid(getgid());
  if (me == nullptr || myGroup == nullptr) throw std::runtime_error("Who runs the test?");
  const std::string hash = crypt(kPassword, "$6$pbtestsalt$");
  const std::string ids = std::to_string(getuid()) + ":" + std::to_string(getgid());
  // The fields are name, hash, uid, gid, an empty comment, home and shell. The account carries the
  // ids of the user running the test, so files it uploads belong to that user.
  WritePrivate(dir_ / "passwd",
               std::string(kUser) + ":" + hash + ":" + ids + "::" + home.string() + ":/bin/sh\n");
  WritePrivate(dir_ / "group",
               std::string(myGroup->gr_name) + ":x:" + std::to_string(getgid()) + ":\n");
  const std::string d = dir_.path().string();
  // DefaultRoot ~ makes the account's home its "/". RootLogin on matters when the tests run as
  // root, because the account then has uid 0, which proftpd otherwise turns away.
  std::ofstream(dir_ / "proftpd.conf")
      << "ServerName \"photobook tests\"\nServerType standalone\nDefaultServer on\n"
      << "Port " << port_ << "\nDefaultAddress 127.0.0.1\nSocketBindTight on\nUseIPv6 off\n"
      << "User " << me->pw_name << "\nGroup " << myGroup->gr_name << "\n"
      << "PidFile " << d << "/proftpd.pid\nScoreboardFile " << d << "/scoreboard\n"
      << "DelayTable none\nWtmpLog off\nUseReverseDNS off\nTransferLog none\n"
      << "SystemLog " << d << "/system.log\n"
      << "AuthOrder mod_auth_file.c\nAuthUserFile " << d << "/passwd\n"
      << "AuthGroupFile " << d << "/group\nRequireValidShell off\nDefaultRoot ~\n"
      << "RootLogin on\nModulePath /usr/lib/proftpd\nLoadModule mod_digest.c\n"
      << "<IfModule mod_digest.c>\n  DigestEngine on\n</IfModule>\n";
}

ProftpdServer::ProftpdServer(const std::filesystem::path& home) {
  port_ = FreeLoopbackPort();
  WriteConfiguration(home);
  const std::string config = (dir_ / "proftpd.conf").string();
  const std::string log = (dir_ / "output.log").string();
  std::vector<std::string> args = {kExecutable, "--nodaemon", "-c", config};
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Comes after the open: standard error copies standard output, which by then is the log.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  const int spawned = posix_spawn(&pid_, kExecutable, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("Cannot start proftpd");
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!Answers(port_)) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 while the child runs; its pid means that it has ended and is
    // reaped, so the number no longer names it.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("proftpd ended at start; see " + log);
    }
    if (std::chrono::steady_clock::now() > deadline)
      throw std::runtime_error("proftpd does not answer");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

ProftpdServer::~ProftpdServer() {
  // Without a child pid_ is -1, and kill(-1) would signal every process this user may signal.
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Waits for the real end, so that the server no longer uses the folder when it is removed.
  waitpid(pid_, &status, 0);
}

}  // namespace testsupport
