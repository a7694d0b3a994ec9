#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "soap_fixture.h"
#include "support/files.h"
#include "support/labsim_server.h"

namespace shell {

// A test installation for the shell: the sample connect.cfg (the services' namespaces), the
// secrets of the request signature, the cache and the logs, and the lab stand-in's options
// under the same secrets.
class ShellInstallation : public foundation::SoapInstallation {
 public:
  ShellInstallation() {
    // The sample's lab serves https under its own certificate; the tests' stand-in serves plain
    // HTTP unless a test gives it a certificate and the scheme.
    std::string connect = testsupport::ReadFileBytes(std::filesystem::path(PB_SOURCE_DIR) /
                                                     "resources" / "connect.cfg");
    for (const std::string key : {"SCHEME=", "CAFILE="}) {
      const size_t at = connect.find("\n" + key);
      if (at != std::string::npos) connect.erase(at + 1, connect.find('\n', at + 1) - at);
    }
    testsupport::WriteFileBytes(Bin() / "connect.cfg", connect);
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
