#pragma once

#include <filesystem>

#include "support/temp_dir.h"

namespace testsupport {

// A self-signed certificate for 127.0.0.1 and localhost with its key, made by the openssl
// command in a temporary folder; a client that trusts Certificate() accepts the server.
class TestCertificate {
 public:
  TestCertificate();

  std::filesystem::path Certificate() const { return dir_ / "cert.pem"; }
  std::filesystem::path Key() const { return dir_ / "key.pem"; }

 private:
  TempDir dir_;
};

}  // namespace testsupport
