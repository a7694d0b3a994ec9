#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace labsim {

// What the FTP side does instead of a plain answer, switched per run.
struct FtpFaults {
  bool no_xcrc = false;         // FEAT does not list XCRC
  bool bad_xcrc = false;        // XCRC answers a CRC that is off by one
  bool multiline_xcrc = false;  // XCRC answers in several "250" lines, as proftpd does
  bool no_extended = false;     // EPSV and EPRT are refused
  bool short_retr = false;      // RETR closes the data connection after half the file
  bool truncated_retr = false;  // RETR sends half the file and says it is complete
  bool refuse_login = false;    // every PASS is refused
  bool refuse_mkd = false;      // every MKD is refused
  bool refuse_cwd = false;      // every CWD is refused
  // LIST in one of the classic styles, and FEAT without MLSD so that clients use it.
  enum class ListStyle { Unix, Dos, Link } list_style = ListStyle::Unix;
  bool classic_list_only = false;
  // The data connection of the first drop_appe_count APPEs is closed after drop_appe_after
  // bytes (0: never).
  size_t drop_appe_after = 0;
  int drop_appe_count = 1;
  // The first appe_false_failures APPEs take all data and still answer 426, as a server whose
  // reply was lost.
  int appe_false_failures = 0;
  int slow_appe_ms = 0;  // a pause before each read of APPE data
};

// How many more transfers a counted fault applies to; shared by the sessions.
struct FtpFaultCounters {
  std::atomic<int> appe_drops{0};
  std::atomic<int> appe_false_failures{0};
};

// One login of the FTP side and the folder it sees as "/".
struct FtpAccount {
  std::string user;
  std::string password;
  std::filesystem::path root;
  bool writable = false;
};

// Told of every command a session receives (a password shown as "***").
using FtpCommandLog = std::function<void(const std::string& user, const std::string& line)>;

// The lab's FTP server on a loopback address: one thread per session.
class FtpServer {
 public:
  FtpServer(std::string host, std::vector<FtpAccount> accounts, FtpFaults faults,
            FtpCommandLog log);
  ~FtpServer();
  FtpServer(const FtpServer&) = delete;
  FtpServer& operator=(const FtpServer&) = delete;

  // Binds (port 0: a free one) and starts serving; returns the port.
  int Start(int port);
  void Stop();

  // The names of the fault switches, for the command line.
  static void SetFault(FtpFaults& faults, const std::string& name);

 private:
  void AcceptLoop();
  void Serve(int fd);

  std::string host_;
  std::vector<FtpAccount> accounts_;
  FtpFaults faults_;
  FtpFaultCounters counters_;
  FtpCommandLog log_;
  int listen_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::mutex mutex_;  // guards the two below
  std::set<int> session_fds_;
  std::vector<std::thread> sessions_;
};

}  // namespace labsim
