/*
 * Gathers the installation's settings from several files and tests pictures for the installation's
 * signature. The file version, signature and package extensions sit in a mutex-guarded cache,
 * filled by InitSettings or by the first reader; identity, server and secrets lookups are not
 * cached here. PackagePassword builds on the cache, the picture marker is derived from that
 * password, and the signature test compares either one with the end of a file.
 */
#include "foundation/settings/settings.h"

#include <cryptopp/hex.h>
#include <cryptopp/sha.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "foundation/settings/app_folders.h"
#include "foundation/settings/connect_settings.h"
#include "foundation/settings/secrets.h"
#include "foundation/settings/user_data.h"
#include "foundation/settings/version_info.h"
#include "platform/cp1252.h"
#include "platform/file_stream.h"
#include "platform/ini_file.h"

namespace foundation {
namespace {

constexpr size_t kSignatureWindow = 11;

// What the start-up reads once.
struct TStartUpValues {
  std::string FileVersion;
  std::optional<std::string> Signature;  // [SIGNATURE] DEFAULT of data.sign
  std::string ProjectExtension;
  std::string CompiledExtension;
};

// Guards gValues, which InitSettings may replace while other threads read it.
std::mutex gMutex;
std::optional<TStartUpValues> gValues;

TStartUpValues ReadStartUpValues() {
  TStartUpValues values;
  values.FileVersion = TCEVersionInfo().FileVersion();
  const platform::TIniFile sign(DataSignFile(), platform::TIniFile::TUpdateMode::Buffered);
  // An empty entry leaves Signature unset, which is what makes PackagePassword turn to the secrets
  // file.
  if (std::string signature = sign.ReadString("SIGNATURE", "DEFAULT", ""); !signature.empty())
    values.Signature = std::move(signature);
  values.ProjectExtension = sign.ReadString("EXTENSION", "DEFAULT", ".nvc2");
  values.CompiledExtension = sign.ReadString("EXTENSION", "COMPILED", ".nvb3");
  return values;
}

// Returns a copy, so no caller keeps a reference into gValues after the lock is gone. If the read
// throws, gValues stays empty and the next call tries again.
TStartUpValues StartUpValues() {
  std::lock_guard lock(gMutex);
  if (!gValues) gValues = ReadStartUpValues();
  return *gValues;
}

void ReplaceFirst(std::string& text, std::string_view from, std::string_view to) {
  const size_t pos = text.find(from);
  if (pos != std::string::npos) text.replace(pos, from.size(), to);
}

}  // namespace

void ReadServerList(const platform::TIniFile& connect, std::vector<std::string>& list) {
  // The list is emptied first, so a reused vector still ends with exactly two entries, IP before
  // IP2.
  list.clear();
  for (const char* key : {"IP", "IP2"}) {
    std::string address = connect.ReadString("IDS", key, "");
    ReplaceFirst(address, kLegacyServerAddress, kDownloadHost);
    list.push_back(std::move(address));
  }
}

void ReadProductId(std::string& productId) { productId = TConnectSettings::Read().ProductId; }

void ReadUserIdentity(std::string& distributorId, std::string& shopCode, std::string& email) {
  distributorId = TConnectSettings::Read().DistributorId;
  const TUserData userData = TUserData::ForInstallation();
  shopCode = userData.ShopCode();
  email = userData.Mail();
}

std::string HashWithSeed(std::string_view text) {
  // The conversion comes before hashing because the digest depends on the bytes: "é" is one byte
  // in Windows-1252 but two in UTF-8. A missing seed raises ESecretMissing.
  const std::string bytes =
      platform::Utf8ToCp1252(text) + platform::Utf8ToCp1252(TSecrets::Read("SOAP", "RequestSeed"));
  std::string hex;
  CryptoPP::SHA1 sha;
  // The source pumps all its input in the constructor, so hex is complete afterwards. Each filter
  // deletes the one attached to it, while sha is only referenced and must outlive the statement.
  CryptoPP::StringSource(
      bytes, true,
      new CryptoPP::HashFilter(sha, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true)));
  return hex;
}

std::string GetAppFileVersion() { return StartUpValues().FileVersion; }

std::string GetExternalIP() { return {}; }

bool FileEndsWithSignature(const std::filesystem::path& fileName, std::string_view signature) {
  const std::string wanted = platform::Utf8ToCp1252(signature);
  platform::TFileStream file(fileName, platform::TFileMode::fmOpenRead);
  // The window is as long as the signature, so a long one is compared whole.
  std::string window(std::max(wanted.size(), kSignatureWindow), '\0');
  try {
    const int64_t size = file.Size();
    // Strictly less, so a file of exactly the signature's length is not read; the window stays
    // zeroed and matches only an empty signature.
    if (static_cast<int64_t>(wanted.size()) < size) {
      file.Seek(size - static_cast<int64_t>(wanted.size()), platform::TSeekOrigin::soBeginning);
      file.Read(window.data(), wanted.size());
    }
  } catch (const platform::EStreamError&) {
    // The window stays as far as it was filled.
  }
  // Cuts the zero padding: a 6-byte signature fills 6 of the 11 bytes, and the other 5 go. Without
  // a zero byte, find returns npos and min keeps the full size.
  window.resize(std::min(window.find('\0'), window.size()));
  return window == wanted;
}

std::string PackagePassword() {
  // The entry of data.sign takes precedence; the secrets file is opened only when there is none.
  if (std::optional<std::string> signature = StartUpValues().Signature) return *signature;
  return TSecrets::Read("SIGNATURE", "DEFAULT");
}

// The result has 71 characters, 7 of prefix and 64 hexadecimal digits. It changes with the package
// password, so pictures marked under another password no longer match it.
std::string PictureSignatureMarker() {
  std::string hex;
  CryptoPP::SHA256 sha;
  CryptoPP::StringSource(
      "picture signature:" + platform::Utf8ToCp1252(PackagePassword()), true,
      new CryptoPP::HashFilter(sha, new CryptoPP::HexEncoder(new CryptoPP::StringSink(hex), true)));
  return "PBSIG1:" + hex;
}

bool FileHasPictureSignature(const std::filesystem::path& fileName) {
  // The marker is tried first; only when it does not match is the file opened a second time for
  // the older form.
  return FileEndsWithSignature(fileName, PictureSignatureMarker()) ||
         FileEndsWithSignature(fileName, PackagePassword());
}

std::string ProjectPackageExtension() { return StartUpValues().ProjectExtension; }

std::string CompiledPackageExtension() { return StartUpValues().CompiledExtension; }

std::filesystem::path DataSignFile() {
  // Resolves ".." by text alone, without touching the disk: /opt/app/bin gives
  // /opt/app/recursos/data.sign.
  return (TAppFolders::ExecutableDir() / ".." / "recursos" / "data.sign").lexically_normal();
}

void InitSettings() {
  // Read before the lock is taken, so readers are not held up by file access, and if it throws the
  // previous values remain in place.
  TStartUpValues values = ReadStartUpValues();
  std::lock_guard lock(gMutex);
  gValues = std::move(values);
}

}  // namespace foundation
