/*
 * Writes a new zip of stored entries, optionally encrypted, in one forward pass. Adding only
 * collects items by name; the sources are opened when Close runs, so they must still exist then.
 * For each item TWriting appends a local header and the data to a buffer that
 * TBackgroundFileWriter takes over when full, and keeps a TRecord for the central directory at the
 * end. CRCs are known only after the data, so they are patched into the local headers afterwards.
 * The output goes to a temporary path and is committed only after everything has succeeded.
 */
#include "packages/stored_zip_writer.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <optional>

#include "packages/background_file_writer.h"
#include "packages/pkware_cipher.h"
#include "packages/zip_archive.h"
#include "packages/zip_records.h"
#include "platform/cp1252.h"
#include "platform/file_ops.h"
#include "platform/safe_file.h"

namespace fs = std::filesystem;

namespace packages {

namespace {

constexpr size_t kBufferSize = 4 << 20;
// Below this much room the buffer is written out before the next chunk of file data.
constexpr size_t kMinChunk = 256 << 10;

// Signature 4, version 2, flags 2, method 2, time 2 and date 2 bytes come before the CRC, 14 in
// all.
constexpr size_t kCrcOffsetInLocalHeader = 14;

constexpr uint16_t kFlagUtf8 = 0x0800;
constexpr uint16_t kVersionStored = 20;
constexpr uint16_t kVersionZip64 = 45;
// Host 3 in the high byte makes readers take the upper half of the attributes as a Unix mode.
constexpr uint16_t kMadeByUnix = 3 << 8;
constexpr uint32_t kDosFolder = 0x10;
constexpr uint64_t kMaxEntries16 = 0xFFFF;

// Little-endian fields of the records.
void PutLittleEndian(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
void Put16(std::string& out, uint64_t value) { PutLittleEndian(out, value, 2); }
void Put32(std::string& out, uint64_t value) { PutLittleEndian(out, value, 4); }
void Put64(std::string& out, uint64_t value) { PutLittleEndian(out, value, 8); }

// MS-DOS time and date in local time; times outside 1980 to 2107 become the nearest one.
struct TDosStamp {
  uint16_t Time = 0;
  uint16_t Date = (1 << 5) | 1;
};

// Seconds are halved to fit 5 bits. 2024-03-05 14:30:10 gives the time 14<<11 | 30<<5 | 5 = 29637
// and the date 44<<9 | 3<<5 | 5 = 22629.
TDosStamp DosStamp(time_t when) {
  struct tm local {};
  TDosStamp stamp;
  if (localtime_r(&when, &local) == nullptr || local.tm_year < 80) return stamp;
  // tm_year counts from 1900, so 207 is 2107, the last year that 7 bits from 1980 can hold; later
  // times become 23:59:58 on its 31 December.
  if (local.tm_year > 207) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
  stamp.Time =
      static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
  stamp.Date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) |
                                     local.tm_mday);
  return stamp;
}

// Names outside ASCII are flagged as UTF-8; like libzip, a name that is not UTF-8 is refused.
uint16_t NameFlags(const std::string& name) {
  if (!platform::IsValidUtf8(name)) throw EZipError(name + ": name is not UTF-8", ZIP_ER_INVAL);
  const bool ascii = std::all_of(name.begin(), name.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  return ascii ? 0 : kFlagUtf8;
}

// Reads errno, so it has to be called directly after the system call that failed.
[[noreturn]] void FailSystem(const fs::path& file, const char* what, int code) {
  throw EZipError(file.string() + ": " + what + ": " + std::strerror(errno), code);
}

// A source opened without following links, with what its directory record needs.
class TSource {
 public:
  TSource(const fs::path& path, bool folder) : FPath(path) {
    // Non-blocking: a FIFO put in a file's place must not hang the open.
    FFd = ::open(path.c_str(),
                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (FFd < 0) FailSystem(path, "cannot open", ZIP_ER_OPEN);
    if (::fstat(FFd, &FStat) != 0) FailSystem(path, "cannot read", ZIP_ER_READ);
    // Type, size, mode and time come from the open descriptor, not the path, so they describe the
    // very file that is read.
    if (!folder && !S_ISREG(FStat.st_mode))
      throw EZipError(path.string() + ": not a regular file", ZIP_ER_OPEN);
    if (!folder) ::posix_fadvise(FFd, 0, 0, POSIX_FADV_SEQUENTIAL);
  }
  ~TSource() { ::close(FFd); }
  TSource(const TSource&) = delete;
  TSource& operator=(const TSource&) = delete;

  uint64_t Size() const { return static_cast<uint64_t>(FStat.st_size); }
  // The mode goes into the upper 16 bits: a regular file with 0644 has mode 0x81A4 and gives
  // 0x81A40000.
  uint32_t Attributes() const { return static_cast<uint32_t>(FStat.st_mode & 0xFFFF) << 16; }
  TDosStamp Stamp() const { return DosStamp(FStat.st_mtime); }

  // Fills exactly size bytes; a file that shrank meanwhile is an error.
  void ReadExactly(uint8_t* data, size_t size) {
    // read may deliver less than asked or be interrupted by a signal, so it is repeated until the
    // buffer is full. The size already stands in the local header, so a shorter file can't be
    // accepted.
    while (size > 0) {
      const ssize_t got = ::read(FFd, data, size);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) FailSystem(FPath, "cannot read", ZIP_ER_READ);
      if (got == 0) throw EZipError(FPath.string() + ": file shrank while zipping", ZIP_ER_READ);
      data += got;
      size -= static_cast<size_t>(got);
    }
  }

 private:
  fs::path FPath;
  int FFd = -1;
  struct stat FStat {};
};

// One entry as its local header and the central directory describe it.
struct TRecord {
  std::string Name;
  uint16_t Flags = 0;
  TDosStamp Stamp;
  // Still 0 when the local header is appended; WriteFile sets it after copying the data. Folders
  // keep 0.
  uint32_t Crc = 0;
  uint64_t Size = 0;
  uint64_t StoredSize = 0;
  uint64_t Offset = 0;
  uint32_t Attributes = 0;
};

}  // namespace

// The state of one Close: the output file, its buffers and the records written so far.
class TStoredZipWriter::TWriting {
 public:
  TWriting(const TStoredZipWriter& owner, const fs::path& file)
      : FOwner(owner),
        FOut(platform::FileOps().Open(file, O_WRONLY | O_TRUNC, 0), file, kBufferSize) {
    for (const TItem& item : owner.FItems) {
      std::error_code failed;  // such a source fails when its turn comes
      const uintmax_t size = item.IsFolder ? 0 : fs::file_size(item.Source, failed);
      // The total serves progress only; the size recorded for an entry is taken from its opened
      // source.
      if (!failed) FTotal += size;
    }
  }

  void Run() {
    Progress(0);
    for (const TItem& item : FOwner.FItems) {
      if (item.IsFolder)
        WriteFolder(item);
      else
        WriteFile(item);
    }
    WriteCentralDirectory();
    Flush();
    // Patches target bytes that have left the buffer, so they come after the last Flush and before
    // Finish.
    for (const auto& [at, bytes] : FPatches) FOut.WriteAt(at, bytes.data(), bytes.size());
    FOut.Finish();
    Progress(100);
  }

 private:
  // The archive offset of the next byte. A flush moves FFill into FFlushed and leaves the sum
  // unchanged, so recorded offsets stay valid.
  uint64_t Position() const { return FFlushed + FFill; }
  // The limit itself already counts as ZIP64: at a limit of 0xFFFFFFFF, that value can't be stored
  // plainly because it is the escape mark.
  bool Zip64(uint64_t value) const { return value >= FOwner.FZip64Limit; }
  uint32_t Field32(uint64_t value) const {
    return Zip64(value) ? 0xFFFFFFFF : static_cast<uint32_t>(value);
  }
  bool Zip64Sizes(const TRecord& record) const {
    return Zip64(record.Size) || Zip64(record.StoredSize);
  }
  uint16_t Version(const TRecord& record) const {
    return Zip64Sizes(record) || Zip64(record.Offset) ? kVersionZip64 : kVersionStored;
  }

  void Flush() {
    FOut.Submit(FFill);
    FFlushed += FFill;
    FFill = 0;
  }
  void Append(const std::string& bytes) { Append(bytes.data(), bytes.size()); }
  // Headers and records only, far smaller than the buffer (names are at most 64 KiB).
  void Append(const void* data, size_t size) {
    // Flushing before the copy keeps each appended block whole in one buffer. Patch32 relies on
    // this: its 4 bytes are either all in the buffer or all flushed.
    if (FFill + size > FOut.BufferSize()) Flush();
    std::memcpy(FOut.Buffer() + FFill, data, size);
    FFill += size;
  }
  // Overwrites 4 bytes already appended: in the buffer, or on disk once all is written.
  void Patch32(uint64_t at, uint32_t value) {
    std::string bytes;
    Put32(bytes, value);
    // With 4194304 bytes flushed, a patch at 4194318 goes to byte 14 of the current buffer.
    if (at >= FFlushed)
      std::memcpy(FOut.Buffer() + (at - FFlushed), bytes.data(), bytes.size());
    else
      FPatches.emplace_back(at, bytes);
  }

  void Progress(double percent) {
    // Reports are at least one percent apart: after 12.0, 12.4 is dropped and 13.0 passes. 100
    // passes regardless, so it may be reported more than once.
    if (!FOwner.OnProgress || (percent < FLastPercent + 1 && percent < 100)) return;
    FLastPercent = percent;
    bool cancel = false;
    FOwner.OnProgress(cancel, percent);
    // The exception leaves Run and Close before Commit, even when the cancel comes with the final
    // 100.
    if (cancel) throw EZipError(ZipErrorText(ZIP_ER_CANCELLED), ZIP_ER_CANCELLED);
  }

  void AppendLocalHeader(const TRecord& record) {
    const bool zip64 = Zip64Sizes(record);
    std::string header;
    Put32(header, kLocalHeaderSig);
    Put16(header, Version(record));
    Put16(header, record.Flags);
    Put16(header, 0);  // stored
    Put16(header, record.Stamp.Time);
    Put16(header, record.Stamp.Date);
    Put32(header, record.Crc);
    // If either size needs ZIP64, both are escaped, since the local extra field carries both
    // values.
    Put32(header, zip64 ? 0xFFFFFFFF : record.StoredSize);
    Put32(header, zip64 ? 0xFFFFFFFF : record.Size);
    Put16(header, record.Name.size());
    // 2 bytes of id, 2 of length and two 8-byte sizes.
    Put16(header, zip64 ? 20 : 0);
    header += record.Name;
    if (zip64) {
      Put16(header, kZip64ExtraId);
      Put16(header, 16);
      // The extra field has the plain size first, while the header fields above have the stored
      // size first.
      Put64(header, record.Size);
      Put64(header, record.StoredSize);
    }
    Append(header);
  }

  void AppendDescriptor(const TRecord& record) {
    std::string descriptor;
    Put32(descriptor, kDescriptorSig);
    Put32(descriptor, record.Crc);
    // The same test as in AppendLocalHeader, so the sizes are 8 bytes wide exactly when the local
    // header has a ZIP64 extra field.
    if (Zip64Sizes(record)) {
      Put64(descriptor, record.StoredSize);
      Put64(descriptor, record.Size);
    } else {
      Put32(descriptor, record.StoredSize);
      Put32(descriptor, record.Size);
    }
    Append(descriptor);
  }

  TRecord NewRecord(const std::string& name, const TSource& source) const {
    if (name.size() > 0xFFFF) throw EZipError(name + ": name too long", ZIP_ER_INVAL);
    TRecord record;
    record.Name = name;
    record.Flags = NameFlags(name);
    record.Stamp = source.Stamp();
    // The record has to be made before its local header is appended, because this position becomes
    // the header's offset.
    record.Offset = Position();
    record.Attributes = source.Attributes();
    return record;
  }

  void WriteFolder(const TItem& item) {
    // The folder is opened just for its time and mode; its sizes stay 0 and no data follows the
    // header.
    const TSource source(item.Source, true);
    TRecord record = NewRecord(item.Name, source);
    record.Attributes |= kDosFolder;
    AppendLocalHeader(record);
    FRecords.push_back(std::move(record));
  }

  void WriteFile(const TItem& item) {
    TSource source(item.Source, false);
    TRecord record = NewRecord(item.Name, source);
    record.Size = source.Size();
    record.StoredSize = record.Size;
    std::optional<TPkwareCipher> cipher;
    if (item.Encrypt) {
      // The CRC isn't known yet when the encryption header is written. The descriptor flag tells
      // readers to compare the check byte with the time instead, as TStoredEntryReader::Read does.
      record.Flags |= kFlagEncrypted | kFlagDescriptor;
      // Has to be added before the local header goes out, as only the CRC is patched later.
      record.StoredSize += TPkwareCipher::kHeaderSize;
      cipher.emplace(FOwner.FPassword);
    }
    AppendLocalHeader(record);
    if (cipher) AppendEncryptionHeader(*cipher, record);
    record.Crc = CopyData(source, record.Size, cipher ? &*cipher : nullptr);
    Patch32(record.Offset + kCrcOffsetInLocalHeader, record.Crc);
    if (cipher) AppendDescriptor(record);
    FRecords.push_back(std::move(record));
  }

  // Random bytes and, with a data descriptor, the high byte of the time as the check byte.
  void AppendEncryptionHeader(TPkwareCipher& cipher, const TRecord& record) {
    uint8_t header[TPkwareCipher::kHeaderSize];
    if (::getrandom(header, sizeof header - 1, 0) != static_cast<ssize_t>(sizeof header - 1))
      throw EZipError("no random bytes for the encryption header", ZIP_ER_INTERNAL);
    header[sizeof header - 1] = static_cast<uint8_t>(record.Stamp.Time >> 8);
    // Uses the same cipher object as the data after it, whose keys continue from this header; the
    // order of the two calls in WriteFile matters.
    cipher.Encrypt(header, sizeof header);
    Append(header, sizeof header);
  }

  // Reads the file into the buffer, CRC and cipher chunk by chunk in place; returns the CRC.
  uint32_t CopyData(TSource& source, uint64_t size, TPkwareCipher* cipher) {
    uLong crc = crc32(0, Z_NULL, 0);
    while (size > 0) {
      // Avoids tiny reads at the end of a buffer and guarantees room for the next chunk, so the
      // loop always advances.
      if (FOut.BufferSize() - FFill < kMinChunk) Flush();
      const size_t chunk = static_cast<size_t>(std::min<uint64_t>(FOut.BufferSize() - FFill, size));
      uint8_t* data = FOut.Buffer() + FFill;
      source.ReadExactly(data, chunk);
      // The CRC covers the plain content, so it has to be taken before the encryption overwrites
      // the chunk in place.
      crc = crc32(crc, data, static_cast<uInt>(chunk));
      if (cipher != nullptr) cipher->Encrypt(data, chunk);
      FFill += chunk;
      size -= chunk;
      FDone += chunk;
      // Capped, because a source may have grown since FTotal was summed, and FTotal may be 0 when
      // sizes couldn't be read then.
      Progress(FTotal == 0 ? 100
                           : std::min(100.0, 100.0 * static_cast<double>(FDone) /
                                                 static_cast<double>(FTotal)));
    }
    return static_cast<uint32_t>(crc);
  }

  void AppendCentralHeader(const TRecord& record) {
    std::string extra;
    // Unlike the local extra, this one holds just the escaped values, in the order ApplyZip64Extra
    // expects. A small file beyond the limit has only its offset here: 8 bytes, with an extra
    // length of 12.
    if (Zip64(record.Size)) Put64(extra, record.Size);
    if (Zip64(record.StoredSize)) Put64(extra, record.StoredSize);
    if (Zip64(record.Offset)) Put64(extra, record.Offset);
    std::string header;
    Put32(header, kCentralHeaderSig);
    Put16(header, kMadeByUnix | Version(record));
    Put16(header, Version(record));
    Put16(header, record.Flags);
    Put16(header, 0);  // stored
    Put16(header, record.Stamp.Time);
    Put16(header, record.Stamp.Date);
    Put32(header, record.Crc);
    Put32(header, Field32(record.StoredSize));
    Put32(header, Field32(record.Size));
    Put16(header, record.Name.size());
    Put16(header, extra.empty() ? 0 : extra.size() + 4);
    Put16(header, 0);  // comment
    Put16(header, 0);  // disk
    Put16(header, 0);  // internal attributes
    Put32(header, record.Attributes);
    Put32(header, Field32(record.Offset));
    header += record.Name;
    if (!extra.empty()) {
      Put16(header, kZip64ExtraId);
      Put16(header, extra.size());
      header += extra;
    }
    Append(header);
  }

  void WriteCentralDirectory() {
    const uint64_t start = Position();
    for (const TRecord& record : FRecords) AppendCentralHeader(record);
    const uint64_t size = Position() - start;
    const uint64_t count = FRecords.size();
    // 65535 entries already need ZIP64, because 0xFFFF in the 16-bit count is the escape mark.
    const bool zip64 = count >= kMaxEntries16 || Zip64(start) || Zip64(size);
    if (zip64) AppendZip64End(start, size, count);
    std::string end;
    Put32(end, kEndSig);
    Put16(end, 0);  // this disk
    Put16(end, 0);  // disk of the directory
    // 70000 entries are written as 65535 here and in full in the ZIP64 record.
    Put16(end, std::min(count, kMaxEntries16));
    Put16(end, std::min(count, kMaxEntries16));
    Put32(end, Field32(size));
    Put32(end, Field32(start));
    Put16(end, 0);  // comment
    Append(end);
  }

  void AppendZip64End(uint64_t start, uint64_t size, uint64_t count) {
    // Taken before anything is appended, since the locator below must point to the start of this
    // record.
    const uint64_t at = Position();
    std::string end;
    Put32(end, kZip64EndSig);
    // Two versions of 2 bytes, two disk numbers of 4 and four values of 8 make 44; the signature
    // and this field aren't counted.
    Put64(end, 44);  // the record's size after this field
    Put16(end, kMadeByUnix | kVersionZip64);
    Put16(end, kVersionZip64);
    Put32(end, 0);  // this disk
    Put32(end, 0);  // disk of the directory
    Put64(end, count);
    Put64(end, count);
    Put64(end, size);
    Put64(end, start);
    Put32(end, kZip64LocatorSig);
    Put32(end, 0);  // disk of the record
    Put64(end, at);
    Put32(end, 1);  // disks
    Append(end);
  }

  const TStoredZipWriter& FOwner;
  TBackgroundFileWriter FOut;
  size_t FFill = 0;
  uint64_t FFlushed = 0;
  uint64_t FTotal = 0;
  uint64_t FDone = 0;
  // Far enough below 0 for the first report, at 0 percent, to pass the one-percent test.
  double FLastPercent = -100;
  std::vector<TRecord> FRecords;
  // CRCs whose headers were flushed before their data ended, as archive offset and bytes; held in
  // memory until Run writes them.
  std::vector<std::pair<uint64_t, std::string>> FPatches;
};

TStoredZipWriter::TStoredZipWriter(fs::path fileName, uint64_t zip64Limit)
    : FFileName(std::move(fileName)), FZip64Limit(zip64Limit) {}

void TStoredZipWriter::AddFile(const std::string& name, const fs::path& source, bool encrypt) {
  Add({name, source, false, encrypt});
}

void TStoredZipWriter::AddFolder(const std::string& name, const fs::path& source) {
  // A name already added, be it a folder or a file, keeps its item, whereas AddFile replaces one.
  if (FIndexOfName.count(name) == 0) Add({name, source, true, false});
}

void TStoredZipWriter::Add(TItem item) {
  // FItems.size() is the index the item gets if the name is new. A known name keeps its place:
  // after a, b and a again, the new a is at index 0.
  const auto [at, added] = FIndexOfName.emplace(item.Name, FItems.size());
  if (added)
    FItems.push_back(std::move(item));
  else
    FItems[at->second] = std::move(item);
}

void TStoredZipWriter::Close() {
  if (FItems.empty()) return;  // like libzip: no archive without entries
  platform::TSafeFile file(FFileName);
  {
    // The inner scope destroys the writer before Commit puts the file in place; an exception from
    // Run skips Commit.
    TWriting writing(*this, file.TempPath());
    writing.Run();
  }
  file.Commit();
}

}  // namespace packages
