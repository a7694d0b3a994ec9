/*
 * Lets a web view go on after a certificate error when the server's certificate is listed in the
 * installation's own PEM file. The view's callback passes the chain to Trusted, which reads the
 * file anew and compares decoded bytes.
 */
#include "sources/ui/installation_certificates.h"

#include <QFile>

#include "foundation/settings/connect_settings.h"
#include "foundation/soap/soap_settings.h"
#include "platform/ui/web_view.h"

namespace sources {
namespace {

constexpr char kBegin[] = "-----BEGIN CERTIFICATE-----";
constexpr char kEnd[] = "-----END CERTIFICATE-----";

// The base64 of a block without its line breaks.
QByteArray WithoutSpace(QByteArrayView block) {
  // The decoder is told to stop at characters outside base64, and line breaks are such characters,
  // so they have to go first.
  QByteArray text;
  text.reserve(block.size());
  for (const char c : block)
    if (!QChar::isSpace(uchar(c))) text.append(c);
  return text;
}

// The DER bytes of each certificate block of a PEM text. A block whose base64 does not decode,
// or that a new block begins inside, is left out.
QList<QByteArray> PemCertificates(const QByteArray& pem) {
  QList<QByteArray> certificates;
  // sizeof counts the closing zero as well: 28 - 1 = 27 characters.
  const qsizetype beginSize = qsizetype(sizeof kBegin - 1);
  for (qsizetype begin = pem.indexOf(kBegin); begin >= 0;) {
    const qsizetype start = begin + beginSize;
    const qsizetype end = pem.indexOf(kEnd, start);
    if (end < 0) break;
    const qsizetype next = pem.indexOf(kBegin, start);
    if (next >= 0 && next < end) {
      // The earlier block was cut short, so reading restarts at the inner one: of BEGIN, BEGIN,
      // END only the second block is kept.
      begin = next;
      continue;
    }
    const QByteArray::FromBase64Result der =
        QByteArray::fromBase64Encoding(WithoutSpace(QByteArrayView(pem).sliced(start, end - start)),
                                       QByteArray::AbortOnBase64DecodingErrors);
    if (der && !der.decoded.isEmpty()) certificates.append(der.decoded);
    begin = pem.indexOf(kBegin, end);
  }
  return certificates;
}

}  // namespace

bool TInstallationCertificates::Trusted(const QList<QByteArray>& chain,
                                        const std::filesystem::path& pemFile) {
  // Without a certificate or a file name the answer is no, as it is below for a file that cannot
  // be opened.
  if (chain.isEmpty() || chain.first().isEmpty() || pemFile.empty()) return false;
  QFile file(QString::fromStdString(pemFile.string()));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Compares whole certificates byte for byte. An issuer listed in the file does not cover the
  // certificates it has signed.
  return PemCertificates(file.readAll()).contains(chain.first());
}

void TInstallationCertificates::Accept(platform::IWebView& view) {
  view.AcceptCertificate = [](const QList<QByteArray>& chain) {
    return Trusted(chain, foundation::TSoapSettings::ReadTrustedCertificates(
                              foundation::TConnectSettings::DefaultFile()));
  };
}

}  // namespace sources
