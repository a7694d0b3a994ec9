#include "sources/ui/installation_certificates.h"

#include <QWebEngineCertificateError>
#include <QWebEnginePage>

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"

namespace sources {

bool TInstallationCertificates::Trusted(const QList<QSslCertificate>& chain,
                                        const std::filesystem::path& pemFile) {
  if (chain.isEmpty() || pemFile.empty()) return false;
  const QList<QSslCertificate> trusted =
      QSslCertificate::fromPath(QString::fromStdString(pemFile.string()), QSsl::Pem,
                                QSslCertificate::PatternSyntax::FixedString);
  return trusted.contains(chain.first());
}

void TInstallationCertificates::Accept(QWebEnginePage& page) {
  QObject::connect(
      &page, &QWebEnginePage::certificateError, &page, [](QWebEngineCertificateError error) {
        const std::filesystem::path file = foundation::TSoapSettings::ReadTrustedCertificates(
            foundation::TConnectSettings::DefaultFile());
        if (Trusted(error.certificateChain(), file))
          error.acceptCertificate();
        else
          error.rejectCertificate();
      });
}

}  // namespace sources
