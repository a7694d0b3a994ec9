/*
 * Parses a zip's end record, ZIP64 records and central directory in the constructor, then decrypts
 * stored entries addressed by their position in that directory. The constructor fills FLocations,
 * which the queries and Read only consult afterwards. Read reaches the data through the entry's
 * local header. Reads go through ReadAt, which seeks first, so none depends on where the previous
 * one left the stream.
 */
#include "packages/stored_entry_reader.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>

#include "packages/container/le_bytes.h"
#include "packages/pkware_cipher.h"
#include "packages/zip_archive.h"
#include "packages/zip_records.h"

namespace packages {

namespace {

constexpr size_t kChunkSize = 1 << 20;
constexpr uint16_t kMethodStored = 0;
// The end record may be followed by a comment of up to 65535 bytes, so its signature has to lie
// within this many bytes of the file's end.
constexpr size_t kMaxEndSearch = kEndSize + 0xFFFF;

[[noreturn]] void Fail(int code, const std::string& prefix = std::string()) {
  throw EZipError(prefix + ZipErrorText(code), code);
}

// Where the central directory lies and how many records it holds.
struct TDirectoryExtent {
  uint64_t Count = 0;
  uint64_t Size = 0;
  uint64_t Offset = 0;
};

// Replaces the 32-bit fields of a central record that are escaped by their ZIP64 values, which
// follow in the extra field's fixed order.
void ApplyZip64Extra(const uint8_t* extra, size_t size, uint64_t& plainSize, uint64_t& storedSize,
                     uint64_t& offset) {
  for (size_t pos = 0; pos + 4 <= size;) {
    const uint16_t id = GetLE<uint16_t>(extra + pos);
    const size_t length = GetLE<uint16_t>(extra + pos + 2);
    pos += 4;
    if (pos + length > size) Fail(ZIP_ER_INCONS);
    if (id == kZip64ExtraId) {
      size_t field = pos;
      for (uint64_t* value : {&plainSize, &storedSize, &offset}) {
        // Only escaped fields have a value in the extra, so the others are passed over without
        // moving field: when just the offset is escaped, the first 8 bytes are the offset.
        if (*value != kSize32Escape) continue;
        if (field + 8 > pos + length) Fail(ZIP_ER_INCONS);
        *value = GetLE<uint64_t>(extra + field);
        field += 8;
      }
      return;
    }
    pos += length;
  }
}

}  // namespace

TStoredEntryReader::TStoredEntryReader(const std::filesystem::path& fileName)
    : FFile(fileName, platform::TFileMode::fmOpenRead) {
  FFileSize = static_cast<uint64_t>(FFile.Seek(0, platform::TSeekOrigin::soEnd));
  ReadCentralDirectory();
}

void TStoredEntryReader::ReadAt(uint64_t offset, void* buffer, size_t count) {
  // Subtracting keeps the test free of overflow: in a file of 100 bytes, offset 90 with count 20
  // fails because 20 > 10.
  if (offset > FFileSize || count > FFileSize - offset) Fail(ZIP_ER_INCONS);
  FFile.Seek(static_cast<int64_t>(offset), platform::TSeekOrigin::soBeginning);
  if (FFile.Read(buffer, count) != count) Fail(ZIP_ER_READ);
}

void TStoredEntryReader::ReadCentralDirectory() {
  const size_t tailSize = static_cast<size_t>(std::min<uint64_t>(FFileSize, kMaxEndSearch));
  std::vector<uint8_t> tail(tailSize);
  ReadAt(FFileSize - tailSize, tail.data(), tailSize);
  // end is one more than the position being tried, so 0 can mean "not found"; a tail of exactly
  // kEndSize bytes starts at 1 and tries position 0. Going backwards, the signature nearest the
  // file's end wins.
  size_t end = tailSize < kEndSize ? 0 : tailSize - kEndSize + 1;
  while (end > 0 && GetLE<uint32_t>(tail.data() + end - 1) != kEndSig) --end;
  if (end == 0) Fail(ZIP_ER_NOZIP);
  const uint8_t* record = tail.data() + end - 1;
  const uint64_t endOffset = FFileSize - tailSize + (end - 1);

  TDirectoryExtent extent{GetLE<uint16_t>(record + 10), GetLE<uint32_t>(record + 12),
                          GetLE<uint32_t>(record + 16)};
  const bool escaped = extent.Count == kCount16Escape || extent.Size == kSize32Escape ||
                       extent.Offset == kSize32Escape;
  // The locator sits directly before the end record. Without its signature the values are taken
  // literally, as for an archive with exactly 65535 entries and no ZIP64 records.
  if (escaped && endOffset >= kZip64LocatorSize) {
    uint8_t locator[kZip64LocatorSize];
    ReadAt(endOffset - kZip64LocatorSize, locator, sizeof locator);
    if (GetLE<uint32_t>(locator) == kZip64LocatorSig) {
      uint8_t end64[kZip64EndSize];
      ReadAt(GetLE<uint64_t>(locator + 8), end64, sizeof end64);
      if (GetLE<uint32_t>(end64) != kZip64EndSig) Fail(ZIP_ER_INCONS);
      extent = {GetLE<uint64_t>(end64 + 32), GetLE<uint64_t>(end64 + 40),
                GetLE<uint64_t>(end64 + 48)};
    }
  }
  // A record takes at least kCentralHeaderSize bytes, which bounds the count by the directory's
  // size; the next check bounds that size by the file. Both have to pass before the allocations
  // below.
  if (extent.Size / kCentralHeaderSize < extent.Count) Fail(ZIP_ER_INCONS);
  std::vector<uint8_t> directory;
  if (extent.Offset > FFileSize || extent.Size > FFileSize - extent.Offset) Fail(ZIP_ER_INCONS);
  directory.resize(static_cast<size_t>(extent.Size));
  ReadAt(extent.Offset, directory.data(), directory.size());

  FLocations.reserve(static_cast<size_t>(extent.Count));
  // The count ends the loop, not the bytes, and each record is kept, even one that Read would
  // refuse, so that positions in FLocations stay equal to directory indexes.
  for (size_t pos = 0; FLocations.size() < extent.Count;) {
    const uint8_t* header = directory.data() + pos;
    if (directory.size() - pos < kCentralHeaderSize || GetLE<uint32_t>(header) != kCentralHeaderSig)
      Fail(ZIP_ER_INCONS);
    const size_t nameLength = GetLE<uint16_t>(header + 28);
    const size_t extraLength = GetLE<uint16_t>(header + 30);
    const size_t commentLength = GetLE<uint16_t>(header + 32);
    const size_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (directory.size() - pos < recordSize) Fail(ZIP_ER_INCONS);
    TLocation location;
    location.Flags = GetLE<uint16_t>(header + 8);
    location.Method = GetLE<uint16_t>(header + 10);
    location.Time = GetLE<uint16_t>(header + 12);
    location.Crc = GetLE<uint32_t>(header + 16);
    location.StoredSize = GetLE<uint32_t>(header + 20);
    location.Size = GetLE<uint32_t>(header + 24);
    location.HeaderOffset = GetLE<uint32_t>(header + 42);
    ApplyZip64Extra(header + kCentralHeaderSize + nameLength, extraLength, location.Size,
                    location.StoredSize, location.HeaderOffset);
    FLocations.push_back(location);
    pos += recordSize;
  }
}

bool TStoredEntryReader::IsStoredEncrypted(int64_t index) const {
  if (index < 0 || static_cast<uint64_t>(index) >= FLocations.size()) return false;
  const TLocation& location = FLocations[static_cast<size_t>(index)];
  return location.Method == kMethodStored && (location.Flags & kFlagEncrypted) != 0;
}

bool TStoredEntryReader::ReadsAs(int64_t index, uint32_t crc, uint64_t size) const {
  if (!IsStoredEncrypted(index)) return false;
  const TLocation& location = FLocations[static_cast<size_t>(index)];
  return location.Crc == crc && location.Size == size;
}

uint64_t TStoredEntryReader::DataOffset(const TLocation& location) {
  uint8_t header[kLocalHeaderSize];
  ReadAt(location.HeaderOffset, header, sizeof header);
  if (GetLE<uint32_t>(header) != kLocalHeaderSig) Fail(ZIP_ER_INCONS);
  // The name and extra lengths come from the local header, because its extra field may differ in
  // length from the central one.
  const uint64_t offset = location.HeaderOffset + kLocalHeaderSize + GetLE<uint16_t>(header + 26) +
                          GetLE<uint16_t>(header + 28);
  if (offset > FFileSize || location.StoredSize > FFileSize - offset) Fail(ZIP_ER_INCONS);
  return offset;
}

void TStoredEntryReader::Read(int64_t index, const std::string& name, const std::string& password,
                              const std::function<void()>& opened,
                              const std::function<void(const char*, size_t)>& sink) {
  const std::string prefix = name + ": ";
  if (!IsStoredEncrypted(index)) Fail(ZIP_ER_INVAL, prefix);
  const TLocation& location = FLocations[static_cast<size_t>(index)];
  // The stored size includes the encryption header. This equality keeps the loop below, which
  // counts by Size, inside the range DataOffset has checked.
  if (location.StoredSize != location.Size + TPkwareCipher::kHeaderSize)
    Fail(ZIP_ER_INCONS, prefix);
  uint64_t offset = DataOffset(location);

  TPkwareCipher cipher(password);
  uint8_t header[TPkwareCipher::kHeaderSize];
  ReadAt(offset, header, sizeof header);
  offset += sizeof header;
  // Decrypting the header also advances the cipher's keys to the state the content needs, so it
  // can't be skipped.
  cipher.Decrypt(header, sizeof header);
  // The check byte: the CRC's high byte, or the time's when a data descriptor follows.
  const bool described = (location.Flags & kFlagDescriptor) != 0;
  // A CRC of 0xA1B2C3D4 gives 0xA1, a time of 0x73C5 gives 0x73. One byte lets about one wrong
  // password in 256 through; the CRC at the end is what catches those.
  const uint8_t check = described ? location.Time >> 8 : location.Crc >> 24;
  if (header[sizeof header - 1] != check) Fail(ZIP_ER_WRONGPASSWD, prefix);
  opened();

  std::vector<uint8_t> buffer(static_cast<size_t>(std::min<uint64_t>(location.Size, kChunkSize)));
  uLong crc = crc32(0, nullptr, 0);
  // An empty entry never enters the loop: sink isn't called and the CRC stays 0.
  for (uint64_t left = location.Size; left > 0;) {
    const size_t count = static_cast<size_t>(std::min<uint64_t>(left, buffer.size()));
    ReadAt(offset, buffer.data(), count);
    cipher.Decrypt(buffer.data(), count);
    crc = crc32_z(crc, buffer.data(), count);
    sink(reinterpret_cast<const char*>(buffer.data()), count);
    offset += count;
    left -= count;
  }
  // By now sink has received the whole content, so a caller has to discard what it wrote when this
  // raises.
  if (crc != location.Crc) Fail(ZIP_ER_CRC, prefix);
}

}  // namespace packages
