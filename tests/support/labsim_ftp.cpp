/*
 * Prepares the folders that the FTP side serves, adds the FTP switches and a journal to the
 * caller's options, and starts a LabsimServer with them. FtpCommands later reads that journal back
 * and keeps the entries that have an "ftp" field.
 */
#include "support/labsim_ftp.h"

#include "support/files.h"

namespace testsupport {

LabsimFtp::LabsimFtp(LabsimOptions options, const std::vector<std::string>& faults) {
  std::filesystem::create_directories(Albums());
  std::filesystem::create_directories(Inbox());
  options.journal = journal_ / "journal.jsonl";
  // Port 0 lets the system choose a free port. The presence of "--ftp-port" also tells
  // LabsimServer to read a second line with the port chosen.
  options.args.insert(options.args.end(), {"--ftp-port", "0", "--ftp-root", root_.path().string()});
  for (const std::string& fault : faults)
    options.args.insert(options.args.end(), {"--ftp-fault", fault});
  server_ = std::make_unique<LabsimServer>(options);
}

std::vector<std::string> LabsimFtp::FtpCommands() const {
  std::vector<std::string> commands;
  for (const nlohmann::json& entry : server_->Journal())
    if (entry.contains("ftp")) commands.push_back(entry["ftp"].get<std::string>());
  return commands;
}

void LabsimFtp::AddTemplate(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path path = Albums() / relative;
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, bytes);
}

}  // namespace testsupport
