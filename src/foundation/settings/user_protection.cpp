/*
 * Seals short texts with AES-GCM under a per-user key file and opens them again, along with values
 * in the older shifted form. Protect and Open both fetch the key through Key, which reads or
 * creates the file on first use and then serves it from memory shared by copies of the object.
 * Open looks at the prefix to choose between the sealed form and OpenLegacy. Section and key name
 * must be the same in both calls, because they are authenticated with the text.
 */
#include "foundation/settings/user_protection.h"

#include <sys/stat.h>

#include <cryptopp/aes.h>
#include <cryptopp/filters.h>
#include <cryptopp/gcm.h>
#include <cryptopp/osrng.h>

#include <cstdio>
#include <system_error>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/secrets.h"
#include "platform/base64.h"
#include "platform/cp1252.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"

namespace foundation {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kPrefix = "P1:";
constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;
constexpr mode_t kKeyMode = 0600;
constexpr int kLegacyDefaultShift = 13;

const CryptoPP::byte* Bytes(std::string_view text) {
  return reinterpret_cast<const CryptoPP::byte*>(text.data());
}
CryptoPP::byte* Bytes(std::string& text) { return reinterpret_cast<CryptoPP::byte*>(text.data()); }

// The NUL between the parts keeps the boundary unambiguous: "AB" with "C" and "A" with "BC" would
// otherwise give the same bytes. Changing this layout would make values already stored impossible
// to open.
std::string AssociatedData(std::string_view section, std::string_view key) {
  std::string data(section);
  data += '\0';
  data += key;
  return data;
}

// An empty result means that no key file was found, which Key takes as the order to create one. A
// file of the wrong size raises instead, so it is not mistaken for a missing one.
std::string ReadKeyFile(const fs::path& file) {
  std::error_code error;
  if (!fs::exists(file, error)) return {};
  if (fs::file_size(file, error) != kKeySize || error)
    throw EProtectionError("The key file " + file.string() + " is damaged.");
  // Tighten a key file whose mode was widened.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace,
                  error);
  std::string key(kKeySize, '\0');
  FILE* in = std::fopen(file.c_str(), "rb");
  const bool read = in != nullptr && std::fread(key.data(), 1, kKeySize, in) == kKeySize;
  if (in != nullptr) std::fclose(in);
  if (!read) throw EProtectionError("The key file " + file.string() + " cannot be read.");
  return key;
}

// A key file that another writer created first is kept: values may already be sealed under it.
void CreateKeyFile(const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  std::string key(kKeySize, '\0');
  // The true argument asks for the blocking system source, used for this long-lived key; the
  // nonces in Protect take the non-blocking one.
  CryptoPP::OS_GenerateRandomBlock(true, Bytes(key), key.size());
  platform::SafeCreateFile(file, key, kKeyMode);
}

// The legacy cipher component's shift: its key read as class-library integer text (decimal, or
// hexadecimal after "$" or "0x") when that gives 1 to 255, else 13. So every key of letters,
// the shipped one included, shifts by 13.
int LegacyShift(const std::string& legacyKey) {
  int32_t shift = 0;
  // "5" gives 5 and "$0A" gives 10, while "0" and "300" fall outside the range and give 13.
  if (platform::TryParseInt(legacyKey, shift) && shift > 0 && shift < 256) return shift;
  return kLegacyDefaultShift;
}

// The value's bytes as they stood in the file: the INI reader decodes Windows-1252 lines and
// takes lines that happen to be valid UTF-8 as UTF-8.
std::string StoredBytes(std::string_view value) {
  std::string bytes;
  return platform::TryUtf8ToCp1252(value, bytes) ? bytes : std::string(value);
}

}  // namespace

// The key sits behind a shared pointer because its mutex cannot be copied, while the object itself
// can.
TUserProtection::TUserProtection(fs::path keyFile, fs::path secretsFile)
    : FKeyFile(std::move(keyFile)),
      FSecretsFile(std::move(secretsFile)),
      FKey(std::make_shared<TKey>()) {}

TUserProtection TUserProtection::ForCurrentUser() {
  return TUserProtection(DefaultKeyFile(), TSecrets::DefaultFile());
}

fs::path TUserProtection::DefaultKeyFile() { return TAppFolders::GetSharedUserDir() / "user.key"; }

bool TUserProtection::IsProtected(std::string_view stored) { return stored.starts_with(kPrefix); }

// The lock is held through reading and creating, so threads using copies of one object load the
// key once. The result is a copy, which callers use after the lock is released.
std::string TUserProtection::Key() const {
  const std::lock_guard guard(FKey->Lock);
  if (FKey->Bytes.empty()) {
    std::string key = ReadKeyFile(FKeyFile);
    if (key.empty()) {
      CreateKeyFile(FKeyFile);
      // Reading back, rather than keeping the bytes just generated, picks up the key of another
      // process that created the file first.
      key = ReadKeyFile(FKeyFile);
    }
    FKey->Bytes = std::move(key);
  }
  return FKey->Bytes;
}

std::string TUserProtection::Protect(std::string_view section, std::string_view key,
                                     std::string_view clear) const {
  // Returning before Key means that an empty value does not create a key file.
  if (clear.empty()) return {};
  const std::string secret = Key();
  const std::string aad = AssociatedData(section, key);
  // One buffer holds nonce, ciphertext and tag: a 5-byte text takes 12 + 5 + 16 = 33 bytes, which
  // become 44 Base64 characters after the prefix.
  std::string sealed(kNonceSize + clear.size() + kTagSize, '\0');
  CryptoPP::byte* nonce = Bytes(sealed);
  // GCM must not reuse a nonce under one key, so each call draws a new one. The same text
  // therefore gives a different stored value each time.
  CryptoPP::OS_GenerateRandomBlock(false, nonce, kNonceSize);
  CryptoPP::GCM<CryptoPP::AES>::Encryption cipher;
  cipher.SetKeyWithIV(Bytes(secret), secret.size(), nonce, kNonceSize);
  cipher.EncryptAndAuthenticate(nonce + kNonceSize, nonce + kNonceSize + clear.size(), kTagSize,
                                nonce, kNonceSize, Bytes(aad), aad.size(), Bytes(clear),
                                clear.size());
  return std::string(kPrefix) + platform::Base64Encode(sealed);
}

std::string TUserProtection::Open(std::string_view section, std::string_view key,
                                  std::string_view stored) const {
  if (stored.empty()) return {};
  if (!IsProtected(stored)) return OpenLegacy(stored);
  std::string sealed = platform::Base64Decode(stored.substr(kPrefix.size()));
  // The subtraction below is unsigned: 20 bytes would wrap to a huge length instead of -8. Exactly
  // 28 bytes pass and leave an empty text.
  if (sealed.size() < kNonceSize + kTagSize)
    throw EProtectionError("The stored value of " + std::string(key) + " is damaged.");
  const std::string secret = Key();
  const std::string aad = AssociatedData(section, key);
  const size_t length = sealed.size() - kNonceSize - kTagSize;
  CryptoPP::byte* nonce = Bytes(sealed);
  CryptoPP::byte* text = nonce + kNonceSize;
  CryptoPP::GCM<CryptoPP::AES>::Decryption cipher;
  cipher.SetKeyWithIV(Bytes(secret), secret.size(), nonce, kNonceSize);
  // Deciphered in place: large cached answers are not copied once more.
  if (!cipher.DecryptAndVerify(text, text + length, kTagSize, nonce, kNonceSize, Bytes(aad),
                               aad.size(), text, length))
    throw EProtectionError("The stored value of " + std::string(key) +
                           " cannot be opened by this user.");
  // Drops the tag, then the nonce: of 33 bytes, 17 remain and then the 5 of the text.
  sealed.resize(kNonceSize + length);
  sealed.erase(0, kNonceSize);
  return sealed;
}

std::string TUserProtection::OpenLegacy(std::string_view stored) const {
  const int shift = LegacyShift(TSecrets::Read(FSecretsFile, "USERDATA", "LegacyKey"));
  std::string bytes = StoredBytes(stored);
  // Subtracts modulo 256: with shift 13, "n" (110) becomes "a" (97), and byte 5 becomes 248.
  for (char& c : bytes) c = static_cast<char>(static_cast<unsigned char>(c) - shift);
  return platform::Cp1252ToUtf8(bytes);
}

}  // namespace foundation
