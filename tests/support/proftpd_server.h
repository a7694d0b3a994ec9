#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"

namespace testsupport {

// Debian's proftpd as the tests' real FTP server: started in the foreground with its own
// configuration in a temporary folder, on a free loopback port, under the user running the
// test, with mod_digest for XCRC and one account whose home (its "/") is the given folder.
// Stopped by the destructor.
class ProftpdServer {
 public:
  static constexpr const char* kExecutable = "/usr/sbin/proftpd";
  static constexpr const char* kUser = "plantillas";
  static constexpr const char* kPassword = "Plant-Proftpd";

  // Whether the program is installed; tests skip with a message when it is not.
  static bool Available();

  explicit ProftpdServer(const std::filesystem::path& home);
  ~ProftpdServer();
  ProftpdServer(const ProftpdServer&) = delete;
  ProftpdServer& operator=(const ProftpdServer&) = delete;

  int port() const { return port_; }

 private:
  void WriteConfiguration(const std::filesystem::path& home) const;

  TempDir dir_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace testsupport
