#include "support/labsim_ftp.h"

#include "support/files.h"

namespace testsupport {

LabsimFtp::LabsimFtp(const std::filesystem::path& labsim, std::vector<std::string> faults) {
  std::filesystem::create_directories(Albums());
  std::filesystem::create_directories(Inbox());
  LabsimOptions options;
  options.executable = labsim;
  options.args = {"--ftp-port", "0", "--ftp-root", root_.path().string()};
  for (const std::string& fault : faults)
    options.args.insert(options.args.end(), {"--ftp-fault", fault});
  server_ = std::make_unique<LabsimServer>(options);
}

void LabsimFtp::AddTemplate(const std::string& relative, const std::string& bytes) const {
  const std::filesystem::path path = Albums() / relative;
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path, bytes);
}

}  // namespace testsupport
