/*
 * Has the openssl command write an unencrypted key and a certificate valid for two days into the
 * object's own folder, and throws when the command does not succeed.
 */
#include "support/test_certificate.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testsupport {

TestCertificate::TestCertificate() {
  const std::string command =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
      " -addext subjectAltName=IP:127.0.0.1,DNS:localhost -keyout '" +
      Key().string() + "' -out '" + Certificate().string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0)
    throw std::runtime_error("openssl could not make a test certificate");
}

}  // namespace testsupport
