#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>

namespace foundation {

// A protected value that cannot be opened (another user's key, a damaged value) or a key file
// that cannot be used.
class EProtectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Protection of the values a user asks the program to remember (logins in "user.data"):
// AES-256-GCM under a 32-byte random key kept in a file of mode 0600, created on first use.
// The stored form is "P1:" + Base64(nonce, ciphertext, tag), with the INI section and key as
// associated data, so a value moved to another key does not open. Values written by earlier
// installations (a Caesar shift of their Windows-1252 bytes under the installation's legacy
// key, [USERDATA] LegacyKey of the secrets file) are opened too.
//
// The key is read once, on first use, and shared by the object's copies. Writers that start at
// once (threads or processes) end with one key: the file is only ever created, never replaced.
class TUserProtection {
 public:
  TUserProtection(std::filesystem::path keyFile, std::filesystem::path secretsFile);

  // DefaultKeyFile() and the installation's secrets file.
  static TUserProtection ForCurrentUser();
  // "user.key" in the user folder that every program and tool of the installation shares.
  static std::filesystem::path DefaultKeyFile();

  static bool IsProtected(std::string_view stored);

  // Empty stays empty.
  std::string Protect(std::string_view section, std::string_view key, std::string_view clear) const;
  // The clear text of a stored value, protected or legacy; empty stays empty.
  std::string Open(std::string_view section, std::string_view key, std::string_view stored) const;
  // A value in the legacy shift form only (the start page's enciphered suggestion address).
  std::string OpenLegacy(std::string_view stored) const;

 private:
  std::string Key() const;

  struct TKey {
    std::mutex Lock;
    std::string Bytes;  // empty until first use
  };

  std::filesystem::path FKeyFile;
  std::filesystem::path FSecretsFile;
  std::shared_ptr<TKey> FKey;
};

}  // namespace foundation
