/*
 * Writes a log whose entries are enciphered one line at a time. Open fetches the pass string and
 * starts a new file, Log encodes and flushes each entry, and Close ends the file. A null FFile
 * marks the closed state that these methods test.
 */
#include "foundation/soap/connect_log.h"

#include "foundation/settings/secrets.h"
#include "foundation/soap/soap_cache_codec.h"
#include "platform/cp1252.h"

namespace foundation {
namespace {

// Characters outside the code page become "?", as the system's ANSI conversion does.
std::string AnsiText(std::string_view utf8) {
  std::string bytes;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8At(utf8, pos, cp);
    const int byte = length == 0 ? -1 : platform::Cp1252Byte(cp);
    bytes.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    // A length of 0 marks bytes that do not decode; stepping over one byte keeps the loop moving.
    pos += length != 0 ? length : 1;
  }
  return bytes;
}

}  // namespace

TConnectLog::TConnectLog(std::filesystem::path fileName) : FFileName(std::move(fileName)) {}

TConnectLog::~TConnectLog() { Close(); }

std::string TConnectLog::EncodeLine(std::string_view text, std::string_view passString) {
  std::string line = TSoapCacheCodec::EncodeLegacy(AnsiText(text), passString);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

void TConnectLog::Open() {
  // A second Open must not delete the log being written.
  if (FFile != nullptr) return;
  try {
    FPass = TSecrets::Read("SOAP", "CachePass");
  } catch (const std::exception&) {
    return;  // without its key the log stays closed
  }
  std::error_code error;
  std::filesystem::remove(FFileName, error);
  // The "e" flag keeps programs started from this one from inheriting the file.
  FFile = std::fopen(FFileName.c_str(), "wbe");
}

void TConnectLog::Log(std::string_view text) {
  if (FFile == nullptr) return;
  const std::string line = EncodeLine(text, FPass) + "\r\n";
  std::fwrite(line.data(), 1, line.size(), FFile);
  std::fflush(FFile);
}

void TConnectLog::Close() {
  if (FFile != nullptr) std::fclose(FFile);
  // Lets the destructor follow an explicit Close without closing twice.
  FFile = nullptr;
}

}  // namespace foundation
