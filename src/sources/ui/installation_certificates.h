#pragma once

#include <QByteArray>
#include <QList>
#include <filesystem>

namespace platform {
class IWebView;
}

namespace sources {

// The embedded browser keeps a certificate store of its own, which knows nothing of the
// certificate the installation trusts for its lab (connect.cfg [SOAP] CAFILE). A page whose
// server presents exactly one of those is let through; every other certificate error stays
// refused.
//
//   TInstallationCertificates::Accept(*view);
class TInstallationCertificates {
 public:
  // Whether the chain's own certificate (its first, in DER) is one of the PEM file's. A block of
  // the file that does not decode matches nothing.
  static bool Trusted(const QList<QByteArray>& chain, const std::filesystem::path& pemFile);
  // Accepts the certificate errors of the view's loads that Trusted() lets through, against
  // the installation's file as it is at the time of the error.
  static void Accept(platform::IWebView& view);
};

}  // namespace sources
