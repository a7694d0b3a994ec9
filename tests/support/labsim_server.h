#pragma once

#include <nlohmann/json.hpp>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct LabsimOptions {
  std::filesystem::path executable;  // the labsim program (PB_LABSIM_EXECUTABLE in tests)
  std::filesystem::path data = std::filesystem::path(PB_SOURCE_DIR) / "resources" / "labsim";
  std::filesystem::path secrets =
      std::filesystem::path(PB_SOURCE_DIR) / "resources" / "secrets.cfg";
  std::filesystem::path journal;  // empty: no journal
  std::string host = "127.0.0.1";
  std::vector<std::string> args;  // more options, e.g. {"--fault", "hang:getCatalog"}
  std::vector<std::string> env;   // more environment entries, e.g. "LABSIM_FAULT=reset"
  // Both set: HTTPS with this PEM certificate and key. The control requests below are plain
  // HTTP, so such a server takes none of them.
  std::filesystem::path tls_cert;
  std::filesystem::path tls_key;
};

// The lab stand-in as a child process on a free loopback port: started and waited for by the
// constructor (which throws when it does not come up), stopped by the destructor.
class LabsimServer {
 public:
  explicit LabsimServer(LabsimOptions options);
  ~LabsimServer();
  LabsimServer(const LabsimServer&) = delete;
  LabsimServer& operator=(const LabsimServer&) = delete;

  int port() const { return port_; }
  // The FTP side's port, when args hold "--ftp-port"; else 0.
  int ftp_port() const { return ftp_port_; }
  const std::string& host() const { return options_.host; }
  // "127.0.0.1:PORT", as a server entry of connect.cfg holds it.
  std::string HostPort() const;
  // "http://127.0.0.1:PORT", or "https://..." over TLS.
  std::string BaseUrl() const;

  // Per-request fault switch: the next `count` requests of `operation` (every request when
  // empty; 0 = until cleared) get `mode` (http500, reset, hang, malformed, oversized, slow).
  void SetFault(std::string_view mode, std::string_view operation = {}, int count = 1);
  void ClearFaults();
  void SetRootStatus(int status);

  // The journal so far, one object per request.
  std::vector<nlohmann::json> Journal() const;

  // Ends the process (SIGTERM, then SIGKILL after 5 s); returns its exit status.
  int Stop();

 private:
  bool Tls() const { return !options_.tls_cert.empty(); }
  // A small HTTP/1.1 request on loopback; returns the status code, or -1 without an answer.
  int Control(std::string_view method, const std::string& target) const;

  LabsimOptions options_;
  pid_t pid_ = -1;
  int stdout_fd_ = -1;
  int port_ = 0;
  int ftp_port_ = 0;
};

}  // namespace testsupport
