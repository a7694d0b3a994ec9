#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_stream.h"

namespace packages {

// Reads stored (uncompressed) entries under the traditional PKWARE cipher straight from the
// archive file: whole buffers are decrypted with the keys held in registers and the CRC-32 is
// updated once per buffer, where libzip does both a byte at a time. The central directory is
// read once, with its counts, offsets and sizes checked against the file; failures raise
// EZipError with libzip's error codes.
class TStoredEntryReader {
 public:
  explicit TStoredEntryReader(const std::filesystem::path& fileName);

  // Whether the entry at the central directory's index is stored and encrypted.
  bool IsStoredEncrypted(int64_t index) const;
  // Whether it is, and has the CRC and size another reader of the archive found for it.
  bool ReadsAs(int64_t index, uint32_t crc, uint64_t size) const;

  // Checks the password against the entry's encryption header, calls opened, then decrypts the
  // content and hands it to sink buffer by buffer; errors name the entry.
  void Read(int64_t index, const std::string& name, const std::string& password,
            const std::function<void()>& opened,
            const std::function<void(const char*, size_t)>& sink);

 private:
  struct TLocation {
    uint64_t HeaderOffset = 0;
    uint64_t StoredSize = 0;
    uint64_t Size = 0;
    uint32_t Crc = 0;
    uint16_t Flags = 0;
    uint16_t Method = 0;
    uint16_t Time = 0;
  };

  void ReadAt(uint64_t offset, void* buffer, size_t count);
  void ReadCentralDirectory();
  uint64_t DataOffset(const TLocation& location);

  platform::TFileStream FFile;
  uint64_t FFileSize = 0;
  std::vector<TLocation> FLocations;
};

}  // namespace packages
