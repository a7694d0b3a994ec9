#include "sources/ui/installation_certificates.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/files.h"
#include "support/test_certificate.h"

namespace sources {
namespace {

namespace fs = std::filesystem;

// The chain a server of that certificate presents, in DER as openssl writes it.
QList<QByteArray> Chain(const fs::path& file) {
  const fs::path der = fs::path(file).replace_extension(".der");
  const std::string command =
      "openssl x509 -in '" + file.string() + "' -outform DER -out '" + der.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  return {QByteArray::fromStdString(testsupport::ReadFileBytes(der))};
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Only the very certificate the installation names passes; another one for the same address,
// an empty chain or no file do not.
TEST(InstallationCertificates, OnlyTheInstallationsOwnCertificateIsTrusted) {
  const testsupport::TestCertificate lab, other;
  ASSERT_EQ(Chain(lab.Certificate()).size(), 1);
  const testsupport::TempDir dir;
  // A file of several certificates, as CAFILE may be.
  const std::filesystem::path both = dir.path() / "both.pem";
  testsupport::WriteFileBytes(both, testsupport::ReadFileBytes(other.Certificate()) +
                                        testsupport::ReadFileBytes(lab.Certificate()));
  struct Case {
    const char* name;
    QList<QByteArray> chain;
    std::filesystem::path file;
    bool trusted;
  };
  const Case cases[] = {
      {"the installation's", Chain(lab.Certificate()), lab.Certificate(), true},
      {"one of the file's", Chain(lab.Certificate()), both, true},
      {"another one for the same address", Chain(other.Certificate()), lab.Certificate(), false},
      {"no chain", {}, lab.Certificate(), false},
      {"no file set", Chain(lab.Certificate()), {}, false},
      {"a file that is not there", Chain(lab.Certificate()), dir.path() / "none.pem", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TInstallationCertificates::Trusted(c.chain, c.file), c.trusted) << c.name;
}

// Each block of the file counts on its own: one that is broken matches nothing (nor stops the
// others), wherever the file was written and whatever stands between the blocks.
TEST(InstallationCertificates, ABrokenBlockMatchesNothing) {
  const testsupport::TestCertificate lab, other;
  const QList<QByteArray> chain = Chain(lab.Certificate());
  ASSERT_EQ(chain.size(), 1);
  const std::string good = testsupport::ReadFileBytes(lab.Certificate());
  const std::string another = testsupport::ReadFileBytes(other.Certificate());
  const std::string begin = "-----BEGIN CERTIFICATE-----\n";
  const std::string end = "-----END CERTIFICATE-----\n";
  const size_t body = good.find('\n') + 1;
  // The lab's certificate with one letter of its base64 replaced by a character outside it.
  std::string spoilt = good;
  spoilt[body + 10] = '*';
  struct Case {
    const char* name;
    std::string file;
    bool trusted;
  };
  const Case cases[] = {
      {"several, the lab's among them", another + "subject=CN = lab\n" + good + another, true},
      {"written with Windows line ends", Replaced(good, "\n", "\r\n"), true},
      {"a character outside base64", spoilt, false},
      {"a broken block before the lab's", spoilt + good, true},
      {"cut short", good.substr(0, good.size() / 2), false},
      {"a block without its end before the lab's", begin + "MIIB\n" + good, true},
      {"an empty block", begin + end, false},
      {"base64 in the wrong blocks", Replaced(good, "CERTIFICATE", "PRIVATE KEY"), false},
      {"no certificate at all", "just some text\n", false},
  };
  const testsupport::TempDir dir;
  for (const Case& c : cases) {
    const fs::path file = dir / "cafile.pem";
    testsupport::WriteFileBytes(file, c.file);
    EXPECT_EQ(TInstallationCertificates::Trusted(chain, file), c.trusted) << c.name;
  }
}

}  // namespace
}  // namespace sources
