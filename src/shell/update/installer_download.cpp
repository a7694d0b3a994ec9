#include "shell/update/installer_download.h"

#include <cryptopp/xed25519.h>

#include <fstream>
#include <system_error>

#include "foundation/settings/secrets.h"
#include "foundation/soap/curl_support.h"
#include "foundation/soap/http_get.h"
#include "platform/base64.h"
#include "platform/safe_file.h"

namespace shell {
namespace fs = std::filesystem;

namespace {

struct TTransfer {
  platform::TSafeFile& file;
  int64_t limit;
  int64_t read = 0;
  const std::function<void(int64_t)>& progress;
  std::string error;
};

size_t WriteChunk(char* data, size_t size, size_t count, void* user) {
  auto& transfer = *static_cast<TTransfer*>(user);
  const size_t bytes = size * count;
  if (transfer.read + int64_t(bytes) > transfer.limit) {
    transfer.error = "El fichero descargado es mayor que el anunciado";
    return 0;
  }
  try {
    transfer.file.Write(data, bytes);
  } catch (const std::exception& error) {
    transfer.error = error.what();
    return 0;
  }
  transfer.read += int64_t(bytes);
  if (transfer.progress) transfer.progress(transfer.read);
  return bytes;
}

}  // namespace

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
    throw EInstallerError("La instalación no tiene la clave para comprobar el instalador");
  }
}

void TInstallerDownload::Run() {
  std::error_code error;
  fs::remove(FTarget, error);
  try {
    const std::string publicKey = platform::Base64Decode(FPublicKeyBase64);
    if (publicKey.size() != CryptoPP::ed25519PublicKey::PUBLIC_KEYLENGTH)
      throw EInstallerError("La clave para comprobar el instalador no es válida");
    const std::string signature =
        foundation::HttpGet(FUrl + ".sig", kConnectTimeoutMs, kConnectTimeoutMs, kSignatureBytes);
    platform::TSafeFile file(FTarget, 0700);
    Fetch(file);
    if (!SignatureValid(file.TempPath(), signature, publicKey))
      throw EInstallerError("La firma del instalador no es válida");
    file.Commit();
  } catch (const std::exception& failure) {
    // Also a commit that failed after its rename: a download that reports failure leaves none.
    fs::remove(FTarget, error);
    if (dynamic_cast<const EInstallerError*>(&failure)) throw;
    throw EInstallerError(failure.what());
  }
}

void TInstallerDownload::Fetch(platform::TSafeFile& file) {
  TTransfer transfer{file, FAnnouncedBytes, 0, OnProgress, {}};
  foundation::EnsureCurlInitialised();
  foundation::TCurlHandle curl(curl_easy_init());
  if (!curl) throw EInstallerError("No se pudo preparar la descarga");
  foundation::SetSharedCurlOptions(curl.get(), "");
  curl_easy_setopt(curl.get(), CURLOPT_URL, FUrl.c_str());
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 30L);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, WriteChunk);
  curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
  const CURLcode code = curl_easy_perform(curl.get());
  if (code != CURLE_OK)
    throw EInstallerError(transfer.error.empty() ? curl_easy_strerror(code) : transfer.error);
  if (transfer.read != FAnnouncedBytes)
    throw EInstallerError("El fichero descargado no tiene el tamaño anunciado");
}

bool TInstallerDownload::SignatureValid(const fs::path& file, const std::string& signature,
                                        const std::string& publicKey) {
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
