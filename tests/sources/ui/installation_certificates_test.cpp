#include "sources/ui/installation_certificates.h"

#include <gtest/gtest.h>

#include "support/files.h"
#include "support/test_certificate.h"

namespace sources {
namespace {

QList<QSslCertificate> Chain(const std::filesystem::path& file) {
  return QSslCertificate::fromPath(QString::fromStdString(file.string()));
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
    QList<QSslCertificate> chain;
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

}  // namespace
}  // namespace sources
