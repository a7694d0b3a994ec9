#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "soap_fixture.h"
#include "support/labsim_server.h"

namespace shell {

// A test installation for the shell: the sample connect.cfg (the services' namespaces), the
// secrets of the request signature, the cache and the logs, and the lab stand-in's options
// under the same secrets.
class ShellInstallation : public foundation::SoapInstallation {
 public:
  ShellInstallation() {
    std::filesystem::copy_file(std::filesystem::path(PB_SOURCE_DIR) / "resources" / "connect.cfg",
                               Bin() / "connect.cfg",
                               std::filesystem::copy_options::overwrite_existing);
  }
  testsupport::LabsimOptions Lab() const {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = Secrets();
    return options;
  }
  static std::vector<std::string> Urls(const testsupport::LabsimServer& lab,
                                       const std::string& path) {
    return {lab.BaseUrl() + path};
  }
};

}  // namespace shell
