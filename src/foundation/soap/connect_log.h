#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace foundation {

// An enciphered connection log ("connect.log", "connect2.log", "connect5.log"): each entry one
// line, the Base64 of the entry's Windows-1252 bytes enciphered with RC4 under the SHA-1 digest
// of the cache pass string ([SOAP] CachePass), a fresh key stream per line, flushed at once.
// Opening deletes the old file; logging to a closed log does nothing; file errors are ignored,
// a log never stops the program.
class TConnectLog {
 public:
  explicit TConnectLog(std::filesystem::path fileName);
  ~TConnectLog();
  TConnectLog(const TConnectLog&) = delete;
  TConnectLog& operator=(const TConnectLog&) = delete;

  void Open();
  void Log(std::string_view text);
  void Close();
  bool IsOpen() const { return FFile != nullptr; }
  const std::filesystem::path& FileName() const { return FFileName; }

  // The line written for a text (without CR LF).
  static std::string EncodeLine(std::string_view text, std::string_view passString);

 private:
  std::filesystem::path FFileName;
  std::string FPass;
  std::FILE* FFile = nullptr;
};

}  // namespace foundation
