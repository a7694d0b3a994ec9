#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct zip;

namespace packages {

// A zip archive that could not be opened, read or written; ErrorCode is libzip's.
class EZipError : public std::runtime_error {
 public:
  EZipError(const std::string& text, int errorCode)
      : std::runtime_error(text), ErrorCode(errorCode) {}
  int ErrorCode;
};

// libzip's text for one of its error codes.
std::string ZipErrorText(int errorCode);

// One entry as the archive lists it. Name is UTF-8 with "/" (legacy 8-bit names decoded as
// Windows-1252); a folder's name keeps its trailing "/".
struct TZipEntry {
  int64_t Index = 0;
  std::string Name;
  uint64_t Size = 0;
  bool IsFolder = false;
  bool IsSpecial = false;  // a link, device or anything else that is neither file nor folder
};

class TStoredEntryReader;

// A zip archive over libzip (loaded with the first archive, zip_library.h; one that cannot be
// loaded fails the archive with EZipError): stored entries, traditional PKWARE encryption. Changes
// are written by Close into a temporary file beside the archive, synced and renamed over it; what a
// killed writer leaves there is removed by the next one that changes the same archive. Stored
// encrypted entries of an archive opened for reading are read by TStoredEntryReader, which decrypts
// whole buffers.
class TZipArchive {
 public:
  enum TOpenMode { omRead, omModify, omCreateOrModify };

  TZipArchive(const std::filesystem::path& fileName, TOpenMode mode);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  void SetPassword(const std::string& password);
  std::vector<TZipEntry> Entries() const;

  // Copies the entry's content to the file, calling onBytes after every chunk. Raises
  // EZipError for a bad password, a CRC mismatch or more bytes than the entry declared.
  void ExtractTo(const TZipEntry& entry, const std::filesystem::path& target,
                 const std::function<void(int64_t bytes)>& onBytes);

  // Adds or replaces a stored entry; with encrypt, under the password.
  void AddFile(const std::string& name, const std::filesystem::path& source, bool encrypt);
  void AddFolder(const std::string& name);
  void Delete(int64_t index);
  // Gives the entry a new name (UTF-8, "/" separated); fails when the name is taken.
  void Rename(int64_t index, const std::string& newName);
  // The entry's content in memory; refused before reading when it declares more than maxBytes.
  std::string ReadBytes(const TZipEntry& entry, uint64_t maxBytes);

  // Overall progress of Close in percent; setting cancel stops the writing.
  std::function<void(bool& cancel, double percent)> OnProgress;
  // Writes the changes; the archive is closed afterwards also when it fails.
  void Close();

 private:
  [[noreturn]] void Fail(const std::string& what) const;
  // Opens the entry, calls opened, then hands its content to sink chunk by chunk.
  void ReadChunks(const TZipEntry& entry, const std::function<void()>& opened,
                  const std::function<void(const char*, size_t)>& sink);
  static void ProgressRelay(struct zip* archive, double percent, void* self);
  static int CancelRelay(struct zip* archive, void* self);
  // The reader of the entry when it is stored and encrypted in an archive opened for reading.
  TStoredEntryReader* OwnReaderOf(const TZipEntry& entry);

  void PutWorkInPlace();
  void DropWork();

  std::filesystem::path FFileName;
  TOpenMode FMode;
  std::filesystem::path FWorkLink;  // the name libzip writes through, while changing
  int FLockFd = -1;
  std::unique_ptr<TStoredEntryReader> FStoredReader;
  bool FOwnReaderRefused = false;  // its directory reading failed: libzip reads every entry
  struct zip* FArchive = nullptr;
  std::string FPassword;
  bool FCancel = false;
};

}  // namespace packages
