#include "sources/ui/installation_certificates.h"

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ui/web_view.h"

namespace sources {

bool TInstallationCertificates::Trusted(const QList<QSslCertificate>& chain,
                                        const std::filesystem::path& pemFile) {
  if (chain.isEmpty() || pemFile.empty()) return false;
  const QList<QSslCertificate> trusted =
      QSslCertificate::fromPath(QString::fromStdString(pemFile.string()), QSsl::Pem,
                                QSslCertificate::PatternSyntax::FixedString);
  return trusted.contains(chain.first());
}

void TInstallationCertificates::Accept(platform::IWebView& view) {
  view.AcceptCertificate = [](const QList<QSslCertificate>& chain) {
    return Trusted(chain, foundation::TSoapSettings::ReadTrustedCertificates(
                              foundation::TConnectSettings::DefaultFile()));
  };
}

}  // namespace sources
