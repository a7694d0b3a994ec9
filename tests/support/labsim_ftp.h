#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/labsim_server.h"
#include "support/temp_dir.h"

namespace testsupport {

// The lab stand-in with its FTP side on a free loopback port, over a fresh root: albums/ (the
// template tree of the albums account) and inbox/ (the upload inbox). The accounts are those
// of resources/labsim/ftp.xml.
class LabsimFtp {
 public:
  static constexpr const char* kAlbumsUser = "plantillas";
  static constexpr const char* kAlbumsPassword = "Plant-2051";
  static constexpr const char* kInboxUser = "entrada";
  static constexpr const char* kInboxPassword = "Entrada-2051";

  // options: the program and its secrets (the FTP switches and the journal are added);
  // faults: names of --ftp-fault switches.
  explicit LabsimFtp(LabsimOptions options, const std::vector<std::string>& faults = {});

  std::filesystem::path Albums() const { return root_ / "albums"; }
  std::filesystem::path Inbox() const { return root_ / "inbox"; }
  int FtpPort() const { return server_->ftp_port(); }
  LabsimServer& Server() { return *server_; }
  // The FTP commands received so far, in order ("PASS ***" for a password).
  std::vector<std::string> FtpCommands() const;
  // Writes a file under albums/ (folders made as needed).
  void AddTemplate(const std::string& relative, const std::string& bytes) const;

 private:
  TempDir root_;
  TempDir journal_;
  std::unique_ptr<LabsimServer> server_;
};

}  // namespace testsupport
