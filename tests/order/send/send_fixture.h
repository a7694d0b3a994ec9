#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/settings/user_data.h"
#include "soap_fixture.h"
#include "support/files.h"
#include "support/labsim_server.h"
#include "support/temp_dir.h"
#include "support/test_certificate.h"

namespace order {

// A test installation whose connect.cfg points at a lab stand-in of the test (a journal of its
// own, a short hang), with its own "user.data" under a key of the test. With a certificate the
// stand-in serves HTTPS only and the installation's scheme is "https://", trusting it.
class SendInstallation : public foundation::SoapInstallation {
 public:
  explicit SendInstallation(std::vector<std::string> labArgs = {"--hang-ms", "20000"},
                            const testsupport::TestCertificate* tls = nullptr)
      : tls_(tls), lab_(Options(std::move(labArgs))) {
    WriteConnect("2051");
  }

  testsupport::LabsimOptions Options(std::vector<std::string> args) const {
    testsupport::LabsimOptions options;
    options.executable = PB_LABSIM_EXECUTABLE;
    options.secrets = Secrets();
    options.journal = journal_.path() / "lab.jsonl";
    options.args = std::move(args);
    if (tls_ != nullptr) {
      options.tls_cert = tls_->Certificate();
      options.tls_key = tls_->Key();
    }
    return options;
  }

  void WriteConnect(const std::string& distributor, const std::string& more = "") const {
    testsupport::WriteFileBytes(ConnectFile(),
                                "[IDS]\r\nidProd=QUIRN\r\nidDiST=" + distributor +
                                    "\r\nIP=" + lab_.HostPort() +
                                    "\r\nIP2=\r\nDBINTERFACE=/dbinterface.asmx\r\nCLIENTSERVICES=/"
                                    "foliantoservices.asmx\r\nPAYSERVICES=" +
                                    lab_.HostPort() + "/pay/\r\n" + more + Scheme());
  }

  std::filesystem::path ConnectFile() const { return Bin() / "connect.cfg"; }
  std::filesystem::path UserDataFile() const { return Bin() / "user.data"; }
  std::filesystem::path LogFile() const { return Bin() / "connect5.log"; }
  foundation::TUserData UserData() const {
    return foundation::TUserData(UserDataFile(),
                                 foundation::TUserProtection(key_.path() / "user.key", Secrets()));
  }
  testsupport::LabsimServer& Lab() { return lab_; }
  // The web-service operations the stand-in was asked for, in order (without page requests).
  std::vector<std::string> Operations() const {
    std::vector<std::string> operations;
    for (const nlohmann::json& entry : lab_.Journal()) {
      if (!entry.contains("operation")) continue;  // the FTP side's commands
      const std::string operation = entry["operation"].get<std::string>();
      if (!operation.starts_with("GET ")) operations.push_back(operation);
    }
    return operations;
  }
  // The arguments of the last call of the operation.
  nlohmann::json LastArgs(const std::string& operation) const {
    const std::vector<nlohmann::json> journal = lab_.Journal();
    for (auto entry = journal.rbegin(); entry != journal.rend(); ++entry)
      if (entry->value("operation", "") == operation) return (*entry)["args"];
    ADD_FAILURE() << "no " << operation;
    return {};
  }

 private:
  std::string Scheme() const {
    if (tls_ == nullptr) return {};
    return "\r\n[SOAP]\r\nSCHEME=https://\r\nCAFILE=" + tls_->Certificate().string() + "\r\n";
  }

  const testsupport::TestCertificate* tls_;
  testsupport::TempDir key_;
  testsupport::TempDir journal_;
  testsupport::LabsimServer lab_;
};

}  // namespace order
