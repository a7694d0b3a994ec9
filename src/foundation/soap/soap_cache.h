#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace foundation {

class TUserProtection;

// The web-service response cache: one file per distinct request, "<key>.xml", serving calls
// with hooks while the network is down. Class methods only.
//
// The cache folder (the installation's "XMLSOAP" beside the executable) holds the shipped
// installation answers and the files of older installations, in the RC4 form; they are read,
// never written. New answers go to the user's cache folder (XDG cache), protected per user
// (AES-256-GCM, TUserProtection) and written by the safe-save helper. A request is answered from
// the user's file, else the older keyed file, else (fallback hooks) the installation answer.
// The pass string and the key salt are [SOAP] CachePass and CacheSalt of the secrets file.
class TSoapC {
 public:
  // Empty (the state at start) turns the cache off: the hooks do nothing.
  static void SetCacheFolder(const std::filesystem::path& folder);
  static std::filesystem::path CacheFolder();
  // By default DefaultUserCacheFolder().
  static void SetUserCacheFolder(const std::filesystem::path& folder);
  static std::filesystem::path UserCacheFolder();
  // The installation's shared cache folder / "XMLSOAP", whichever tool runs.
  static std::filesystem::path DefaultUserCacheFolder();
  // By default TUserProtection::ForCurrentUser().
  static void SetProtection(std::shared_ptr<const TUserProtection> protection);

  static std::string CacheKey(std::string_view requestText);
  // Reads and deciphers one cache file (either form) and appends its answer to the stream.
  static void LoadCachedResponse(const std::filesystem::path& fileName, std::string& stream);

  // Read hooks.
  static void ReadCache(const std::string& requestText, std::string& stream);
  static void ReadCacheOrInstallDistrib(const std::string& requestText, std::string& stream);
  static void ReadCacheOrInstallServDisp(const std::string& requestText, std::string& stream);
  static void ReadCacheOrInstallCatalog(const std::string& requestText, std::string& stream);
  // Write hook: stores a network answer; failures are dropped, the call goes on.
  static void WriteCache(const std::string& requestText, std::string& stream);

  // The protected file form of an answer stored under a key, and the answer of a file of
  // either form (raises for a protected file that does not open).
  static std::string EncodeFile(std::string_view key, std::string_view body);
  static std::string DecodeFile(std::string_view key, std::string_view fileText);

  // The whole file; files larger than kMaxFileBytes are refused before they are read.
  static std::string ReadCacheFile(const std::filesystem::path& fileName);
  static constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

 private:
  static void ReadWithFallback(const std::string& requestText, std::string& stream,
                               std::string_view installName);
};

}  // namespace foundation
