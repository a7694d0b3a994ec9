#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace packages {

// Writes a new zip archive of stored entries, files optionally under the traditional PKWARE
// cipher. Entries are collected first and written by Close in one pass per file: CRC-32 and
// cipher over the same buffer, which a second thread writes while the next one fills (see
// TBackgroundFileWriter). The archive goes to a temporary file that replaces the target only
// when complete. Errors raise EZipError (zip_archive.h) with libzip's error codes, or
// platform::EFileWriteError when the archive cannot be written.
//
// Encrypted files carry a data descriptor, so their encryption header checks against the
// modification time; ZIP64 fields appear for sizes and offsets from zip64Limit on and for more
// than 65534 entries.
class TStoredZipWriter {
 public:
  static constexpr uint64_t kZip64Limit = 0xFFFFFFFF;

  // zip64Limit: smaller only in tests, which cannot afford 4 GiB files.
  explicit TStoredZipWriter(std::filesystem::path fileName, uint64_t zip64Limit = kZip64Limit);

  void SetPassword(const std::string& password) { FPassword = password; }
  // Name: UTF-8 with "/" (other names fail in Close). A file added twice keeps its place and takes
  // the later source; a folder ("name/") added twice stays one entry.
  void AddFile(const std::string& name, const std::filesystem::path& source, bool encrypt);
  void AddFolder(const std::string& name, const std::filesystem::path& source);

  // Overall progress of Close in percent; setting cancel stops the writing.
  std::function<void(bool& cancel, double percent)> OnProgress;
  void Close();

 private:
  struct TItem {
    std::string Name;
    std::filesystem::path Source;
    bool IsFolder = false;
    bool Encrypt = false;
  };
  class TWriting;

  void Add(TItem item);

  std::filesystem::path FFileName;
  uint64_t FZip64Limit;
  std::string FPassword;
  std::vector<TItem> FItems;
  std::map<std::string, size_t> FIndexOfName;
};

}  // namespace packages
