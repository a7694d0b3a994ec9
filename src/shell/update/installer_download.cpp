/*
 * Fetches an installer and gives it its final name only once its signature has been verified. Run
 * does the steps in order: remove the old target, decode the key, get the signature, fetch into a
 * temporary file, verify, commit. Every std::exception on the way leaves Run as an
 * EInstallerError.
 */
#include "shell/update/installer_download.h"

#include <cryptopp/xed25519.h>

#include <fstream>
#include <system_error>

#include "foundation/settings/secrets.h"
#include "foundation/soap/http_get.h"
#include "platform/base64.h"
#include "platform/safe_file.h"
#include "shell/update/http_file_download.h"

namespace shell {
namespace fs = std::filesystem;

TInstallerDownload::TInstallerDownload(std::string url, int64_t announcedBytes, fs::path target,
                                       std::string publicKeyBase64)
    : FUrl(std::move(url)),
      FAnnouncedBytes(announcedBytes),
      FTarget(std::move(target)),
      FPublicKeyBase64(std::move(publicKeyBase64)) {}

std::string TInstallerDownload::InstalledPublicKey() {
  try {
    return foundation::TSecrets::Read("UPDATE", "InstallerPublicKey");
  } catch (const foundation::ESecretMissing&) {
    // A missing key is reported with the same exception type as a failed download, so callers
    // handle one type.
    throw EInstallerError("La instalación no tiene la clave para comprobar el instalador");
  }
}

void TInstallerDownload::Run() {
  std::error_code error;
  // An installer left by an earlier run goes first, so it cannot be taken for the new one. The
  // error code keeps an absent file from raising.
  fs::remove(FTarget, error);
  try {
    const std::string publicKey = platform::Base64Decode(FPublicKeyBase64);
    // The key and the signature come before the installer, so a failure in either ends the run
    // without the large transfer.
    if (publicKey.size() != CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH)
      throw EInstallerError("La clave para comprobar el instalador no es válida");
    const std::string signature =
        foundation::HttpGet(FUrl + ".sig", kConnectTimeoutMs, kConnectTimeoutMs, kSignatureBytes);
    // As a file mode, 0700 lets the owner alone read, write and execute the installer.
    platform::TSafeFile file(FTarget, 0700);
    Fetch(file);
    if (!SignatureValid(file.TempPath(), signature, publicKey))
      throw EInstallerError("La firma del instalador no es válida");
    file.Commit();
  } catch (const std::exception& failure) {
    // Also a commit that failed after its rename: a download that reports failure leaves none.
    fs::remove(FTarget, error);
    // The reason is passed on unchanged if it already has the promised type; otherwise its text is
    // put into one that has.
    if (dynamic_cast<const EInstallerError*>(&failure)) throw;
    throw EInstallerError(failure.what());
  }
}

void TInstallerDownload::Fetch(platform::TSafeFile& file) {
  THttpFileDownload download(FUrl, FAnnouncedBytes);
  download.OnProgress = OnProgress;
  download.Run(file);
}

bool TInstallerDownload::SignatureValid(const fs::path& file, const std::string& signature,
                                        const std::string& publicKey) {
  // The lengths are checked here too, since the method is public and the verifier reads a fixed
  // number of bytes from the key pointer.
  if (signature.size() != kSignatureBytes ||
      publicKey.size() != CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH)
    return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  const CryptoPP::ed25519::Verifier verifier(
      reinterpret_cast<const CryptoPP::byte*>(publicKey.data()));
  return verifier.VerifyStream(in, reinterpret_cast<const CryptoPP::byte*>(signature.data()),
                               signature.size());
}

}  // namespace shell
