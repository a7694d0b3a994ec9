#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace platform {
class TSafeFile;
}

namespace shell {

// A download of the new version's installer that must not be run: the reason is the text.
class EInstallerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The installer of a new version: fetched over HTTP into the temporary folder and kept only
// when it has the announced size and its detached Ed25519 signature (the address + ".sig", 64
// bytes) verifies under the installation's public key ([UPDATE] InstallerPublicKey of the
// secrets file, Base64). The file reaches its name only after both checks; whatever fails, no
// file is left there, so nothing unverified can be run.
//
//   TInstallerDownload download(url, size, tempDir / "photobook", publicKey);
//   download.OnProgress = [](int64_t read) { ... };
//   download.Run();  // raises EInstallerError
class TInstallerDownload {
 public:
  TInstallerDownload(std::string url, int64_t announcedBytes, std::filesystem::path target,
                     std::string publicKeyBase64);

  // Raises EInstallerError with the reason; the target is then gone.
  void Run();

  // The bytes read so far, as they come.
  std::function<void(int64_t bytesRead)> OnProgress;

  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr size_t kSignatureBytes = 64;

  // Whether the file's detached signature verifies under the public key (raw 32 bytes).
  static bool SignatureValid(const std::filesystem::path& file, const std::string& signature,
                             const std::string& publicKey);
  // The installation's public key; raises EInstallerError when it has none.
  static std::string InstalledPublicKey();

 private:
  void Fetch(platform::TSafeFile& file);

  std::string FUrl;
  int64_t FAnnouncedBytes;
  std::filesystem::path FTarget;
  std::string FPublicKeyBase64;
};

}  // namespace shell
