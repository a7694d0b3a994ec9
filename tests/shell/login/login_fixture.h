/*
 * Gives the login tests an installation with its own lab server, connect file and protected user
 * data. Construction starts the lab first and then writes connect.cfg with the address the lab was
 * given. Logins built on these files talk to that lab, and tests read its journal to see what was
 * asked. The key and the journal lie in temporary folders of their own, away from the
 * installation's files.
 */
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "../../foundation/soap_fixture.h"
#include "foundation/settings/user_data.h"
#include "support/files.h"
#include "support/labsim_server.h"

namespace shell {

// A test installation whose connect.cfg points at a lab stand-in of the test, with its own
// "user.data" under a key of the test.
class LoginInstallation : public foundation::SoapInstallation {
 public:
  // The body runs once all members exist, so WriteConnect can already ask the lab for its host and
  // port.
  LoginInstallation() : lab_(Options()) { WriteConnect("2051"); }

  // Runs while lab_ is being initialised, so it may use the base class and journal_ but nothing
  // declared after them.
  testsupport::LabsimOptions Options() const {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = Secrets();
    options.journal = journal_.path() / "lab.jsonl";
    return options;
  }

  // Rewrites the whole file, so a test can call it again to change the distributor. IP2 stays
  // empty, which leaves the lab as the one server.
  void WriteConnect(const std::string& distributor) const {
    testsupport::WriteFileBytes(ConnectFile(), "[IDS]\r\nidProd=QUIRN\r\nidDiST=" + distributor +
                                                   "\r\nIP=" + lab_.HostPort() +
                                                   "\r\nIP2=\r\nCLIENTSERVICES=/foliantoservices."
                                                   "asmx\r\nDOWNLOADHOST=" +
                                                   lab_.HostPort() + "\r\n");
  }

  std::filesystem::path ConnectFile() const { return Bin() / "connect.cfg"; }
  std::filesystem::path UserDataFile() const { return Bin() / "user.data"; }
  // Each call makes a new object on the same file and key path, so one can read back what another
  // has protected.
  foundation::TUserData UserData() const {
    return foundation::TUserData(UserDataFile(),
                                 foundation::TUserProtection(key_.path() / "user.key", Secrets()));
  }
  testsupport::LabsimServer& Lab() { return lab_; }
  // The operations the stand-in was asked for, in order.
  std::vector<std::string> Operations() const {
    std::vector<std::string> operations;
    for (const nlohmann::json& entry : lab_.Journal())
      operations.push_back(entry["operation"].get<std::string>());
    return operations;
  }

 private:
  testsupport::TempDir key_;
  testsupport::TempDir journal_;
  // Declared last: its options need the journal folder, and it is destroyed before that folder
  // goes.
  testsupport::LabsimServer lab_;
};

}  // namespace shell
