#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "packages/container/page_record.h"
#include "packages/container/password_header.h"
#include "packages/container/sfs_huge_file.h"

namespace packages {

// File modes of the platform: $FFFF creates; otherwise the low two bits 0 open read-only, and
// $10 asks for exclusive use.
constexpr uint32_t kModeCreate = 0xFFFF;
constexpr uint32_t kModeAccessMask = 0x3;
constexpr uint32_t kModeExclusive = 0x10;

constexpr int32_t kMinPageSize = 544;  // a page header and one directory item
constexpr int32_t kMaxPageSize = 1 << 24;
constexpr size_t kContainerHeaderSize = 256;
constexpr float kFormatVersion = 2.7f;

// The buffer with room for at least size bytes. It only grows: runs of changing lengths would
// otherwise have it cleared again each time it grows back.
inline uint8_t* RunBuffer(std::vector<uint8_t>& buffer, size_t size) {
  if (buffer.size() < size) buffer.resize(size);
  return buffer.data();
}

// The page layer of a container: the 256-byte header in page 0 and the pages after it, each a
// 32-byte page header and PageSize - 32 bytes of data with a check value.
class TPageFileManager {
 public:
  // Creates (mode $FFFF) or opens the container. An opened container keeps its own geometry; one
  // with a password opens only with its password (else ESFSInvalidPassword).
  // minPageSize is the smallest PageSize accepted when creating (repair lowers it for a copy).
  TPageFileManager(std::filesystem::path fileName, uint32_t mode, const std::string& password,
                   const std::string& hintQuestion, const std::string& hintAnswer, bool inMemory,
                   int32_t pageSize, int32_t extentSize, int64_t partSize,
                   int32_t minPageSize = kMinPageSize);

  // dataLength -1 reads the whole page data; 0 reads the header alone. Result: success, with the
  // cause in LastError (-7, -9, -11, -12).
  bool ReadPage(TPageRecord& page, int32_t pageNo, bool raw, std::string_view keyText,
                int32_t dataLength);
  // Enciphers the record's data in place by its cipher byte, stores the check value of the
  // enciphered bytes and writes header and data; dataLength 0 writes the header alone.
  bool WritePage(TPageRecord& page, int32_t pageNo, std::string_view keyText, int32_t dataLength);
  // Whole pages in one call for the pages count consecutive page numbers from firstPageNo:
  // ReadPageRun fills data with their deciphered page data, count × PageDataSize bytes, and
  // returns how many pages, from the first, were read and checked (LastError tells why not all).
  int32_t ReadPageRun(int32_t firstPageNo, int32_t count, std::string_view keyText, uint8_t* data);
  // WritePageRun stores the next PageDataSize bytes of data in each page, enciphered by the
  // header's cipher byte, under the header's other fields (its Data is not used).
  bool WritePageRun(const TPageRecord& header, int32_t firstPageNo, int32_t count,
                    const uint8_t* data, std::string_view keyText);
  // Copies count consecutive pages of source, from fromPageNo, to consecutive pages of this file
  // from toPageNo, as stored (no deciphering), under the header's next page, type and check kind.
  // Only pages that pass their check and carry the header's cipher byte are copied: the result is
  // how many, from the first, were; -1 when they could not be written (LastError says why).
  int32_t CopyPageRun(TPageFileManager& source, int32_t fromPageNo, int32_t toPageNo, int32_t count,
                      const TPageRecord& header);
  bool AddPages(int32_t count);
  void SaveHeader();

  // next -1, cipher 0, kind 0, a zeroed data buffer of the page data size.
  TPageRecord InitPageRecord() const;
  int32_t PageDataSize() const { return PageSize() - TPageRecord::kHeaderSize; }
  int64_t PageOffset(int32_t pageNo) const { return int64_t{pageNo} * PageSize(); }

  // Cipher 0 leaves the buffer; 1 is Rijndael under the key text (the container key when none
  // is given). Results false when no key can be had.
  bool EncodeBuffer(uint8_t cipher, std::string_view keyText, uint8_t* buffer, size_t length);
  bool DecodeBuffer(uint8_t cipher, std::string_view keyText, uint8_t* buffer, size_t length);

  // Free bytes on the volume of the file, or free memory in memory mode.
  int64_t GetFreeSpace() const;
  bool RenameFile(const std::filesystem::path& newName);
  void DeleteFiles();
  void Flush();
  void StartWriteback() { FFile->StartWriteback(); }

  // Header fields.
  float Version() const;
  int32_t PageSize() const { return Field(16); }
  int32_t ExtentSize() const { return Field(20); }
  int32_t FirstExtentPage() const { return Field(24); }
  int32_t GAMPageCount() const { return Field(28); }
  void SetGAMPageCount(int32_t count) { SetField(28, count); }
  int32_t PFSPageCount() const { return Field(32); }
  void SetPFSPageCount(int32_t count) { SetField(32, count); }
  int32_t DirPageCount() const { return Field(36); }
  void SetDirPageCount(int32_t count) { SetField(36, count); }
  int32_t FirstDirPage() const { return Field(40); }
  void SetFirstDirPage(int32_t page) { SetField(40, page); }
  int32_t DirItemCount() const { return Field(44); }
  void SetDirItemCount(int32_t count) { SetField(44, count); }
  int32_t PageCount() const { return Field(48); }
  TPasswordHeader PasswordHeader() const;
  void SetPasswordHeader(const TPasswordHeader& header);
  bool IsPasswordProtected() const { return FHeader[224] == 1; }
  void SetPasswordFlag(bool on) { FHeader[224] = on ? 1 : 0; }
  uint8_t CompressionLevel() const { return FHeader[225]; }
  void SetCompressionLevel(uint8_t level) { FHeader[225] = level; }
  const std::array<uint8_t, kContainerHeaderSize>& Header() const { return FHeader; }

  // The key text of the container's pages (empty without password).
  const std::string& KeyText() const { return FKeyText; }
  void SetKeyText(std::string keyText) { FKeyText = std::move(keyText); }

  int LastError() const { return FLastError; }
  bool ReadOnly() const { return FReadOnly; }
  bool Exclusive() const { return FExclusive; }
  bool InMemory() const { return FInMemory; }
  const std::filesystem::path& FileName() const { return FFileName; }
  TSFSHugeFile& File() { return *FFile; }
  const TSFSHugeFile& File() const { return *FFile; }

 private:
  void CreateNew(const std::string& password, const std::string& hintQuestion,
                 const std::string& hintAnswer, int32_t pageSize, int32_t extentSize,
                 int64_t partSize, int32_t minPageSize);
  void OpenExisting(const std::string& password, int32_t minPageSize);
  void LoadHeader(int32_t minPageSize);
  int32_t Field(size_t offset) const;
  void SetField(size_t offset, int32_t value);
  uint32_t HeaderCheckValue() const;
  bool Fail(int code);
  // Reads up to count whole pages as stored into FRun; the bytes read.
  int64_t ReadRawRun(int32_t firstPageNo, int32_t count);
  // The read error of page index of a raw run of which got bytes arrived, sfsOk when whole.
  int32_t RawRunPageError(int64_t got, int32_t index) const;

  std::unique_ptr<TSFSHugeFile> FFile;
  std::filesystem::path FFileName;
  bool FInMemory;
  std::array<uint8_t, kContainerHeaderSize> FHeader{};
  bool FReadOnly;
  bool FExclusive;
  std::string FKeyText;
  int FLastError = 0;
  std::vector<uint8_t> FScratch;  // one page, header and data, for single-call page I/O
  std::vector<uint8_t> FRun;      // consecutive whole pages for run I/O
};

}  // namespace packages
