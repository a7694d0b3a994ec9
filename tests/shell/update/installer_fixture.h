#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/bin_hex.h"
#include "support/files.h"
#include "support/labsim_server.h"
#include "support/temp_dir.h"

namespace shell {

// A lab stand-in whose descargas/ holds a signed installer: 200000 bytes and its detached
// Ed25519 signature, made outside the project with OpenSSL (genpkey -algorithm ed25519,
// pkeyutl -sign -rawin) under the key whose public half is kPublicKey.
class SignedInstallerLab {
 public:
  static constexpr const char* kPublicKey = "PMk8rZzmlszCXOqVTkKloKtmKQzIUowtWujVFqXuiq8=";
  static constexpr const char* kSignatureHex =
      "5c889d7fcc24f76abe311578cc5042e0f0c3a1a6352a486cca211923b33992e9"
      "e05a066145b910c6b4828fcad2f364d184063925a17743e288edc76007dcee08";
  static constexpr size_t kSize = 200000;

  static std::string Installer() {
    std::string bytes(kSize, '\0');
    for (size_t i = 0; i < kSize; ++i) bytes[i] = char(((i * 131 + 7) >> 3) & 0xFF);
    return bytes;
  }
  static std::string Signature() { return platform::BinHexDecode(kSignatureHex); }

  // The lab's data with descargas/: "good" (signed), "tampered" (one byte changed, the same
  // signature), "unsigned" (no .sig).
  explicit SignedInstallerLab(testsupport::LabsimOptions options) {
    std::filesystem::copy(options.data, data_.path(), std::filesystem::copy_options::recursive);
    const std::filesystem::path downloads = data_ / "descargas";
    std::filesystem::create_directories(downloads);
    std::string tampered = Installer();
    tampered[1000] ^= 1;
    testsupport::WriteFileBytes(downloads / "good", Installer());
    testsupport::WriteFileBytes(downloads / "good.sig", Signature());
    testsupport::WriteFileBytes(downloads / "tampered", tampered);
    testsupport::WriteFileBytes(downloads / "tampered.sig", Signature());
    testsupport::WriteFileBytes(downloads / "unsigned", Installer());
    options.data = data_.path();
    lab_ = std::make_unique<testsupport::LabsimServer>(options);
  }
  std::string Url(const std::string& name) const {
    return lab_->BaseUrl() + "/pay/descargas/" + name;
  }

 private:
  testsupport::TempDir data_;
  std::unique_ptr<testsupport::LabsimServer> lab_;
};

}  // namespace shell
