#pragma once

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ftp_server.h"

namespace labsim {

// One control connection of the FTP side: login, folder moves, listings and transfers inside
// the account's root, which no path may leave.
class FtpSession {
 public:
  FtpSession(int fd, std::string host, const std::vector<FtpAccount>& accounts,
             const FtpFaults& faults, FtpFaultCounters& counters, const FtpCommandLog& log);
  // Serves commands until QUIT or the connection ends.
  void Run();

 private:
  void Reply(int code, const std::string& text);
  void Lines(int code, const std::vector<std::string>& lines);
  bool ReadLine(std::string& line);
  void Handle(const std::string& verb, const std::string& argument);
  bool LoggedIn(const std::string& verb);

  // The path an argument names, relative to the root; nothing when it leaves it.
  std::optional<std::vector<std::string>> Resolve(const std::string& argument) const;
  std::filesystem::path OnDisk(const std::vector<std::string>& parts) const;
  std::optional<std::filesystem::path> ExistingFile(const std::string& argument);

  void Passive(bool extended);
  void Active(const std::string& argument, bool extended);
  // Opens the data connection announced by the last PASV/EPSV/PORT/EPRT; -1 when it fails.
  int OpenData();
  // Sends the first `limit` bytes; a shorter send than the whole is reported as aborted unless
  // the server lies about it (truncated_retr).
  void SendData(const std::string& bytes, size_t limit);

  void ChangeDir(const std::string& argument);
  void MakeDir(const std::string& argument);
  void List(bool machine);
  std::string ListLine(const std::filesystem::directory_entry& entry, bool machine) const;
  void Size(const std::string& argument);
  void Retrieve(const std::string& argument);
  void Append(const std::string& argument);
  void Crc(const std::string& argument);

  int fd_;
  std::string host_;
  const std::vector<FtpAccount>& accounts_;
  const FtpFaults& faults_;
  FtpFaultCounters& counters_;
  const FtpCommandLog& log_;
  std::string pending_;
  std::string user_;
  const FtpAccount* account_ = nullptr;
  std::vector<std::string> cwd_;
  bool binary_ = false;
  int passive_fd_ = -1;
  std::string active_host_;
  int active_port_ = 0;
  bool quit_ = false;
};

}  // namespace labsim
