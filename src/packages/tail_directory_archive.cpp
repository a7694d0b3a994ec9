/*
 * Finds the entries of an album archive from the directory at its end and copies them out to files
 * or a stream. The extraction functions only choose a layout; their helpers open the archive and
 * pass it to WalkDirectory, which checks trailer and records and works out where each entry lies.
 * The entries then go to CopyData with the same open file. As the whole directory is checked
 * first, a count or size that does not fit the file stops the work before anything is written.
 */
#include "packages/tail_directory_archive.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/contained_path.h"
#include "platform/cp1252.h"
#include "platform/file_stream.h"
#include "platform/name_case.h"
#include "platform/safe_file.h"

namespace packages {
namespace {

namespace fs = std::filesystem;
using platform::EStreamError;
using platform::TFileStream;

constexpr int64_t kRecordSize = 60;
constexpr size_t kNameSize = 26;
constexpr size_t kTextSize = 11;
// The compiled trailer starts with an 8-byte count and six 11-byte texts, 74 bytes in all. The
// header size ends at 82, the length of the V2 trailer; the compiled one has 4 bytes more.
constexpr int64_t kHeaderSizeOffset = 74;
constexpr int64_t kCompiledTrailerSize = 86;
constexpr int64_t kV2TrailerSize = 82;
constexpr int64_t kCompiledTailBytes = 4;
constexpr size_t kCopyChunk = 1 << 20;

[[noreturn]] void ReadError() { throw EStreamError("Stream read error"); }

int64_t TrailerSize(TArchiveLayout layout) {
  return layout == TArchiveLayout::alCompiled ? kCompiledTrailerSize : kV2TrailerSize;
}

// Gives the same result on hosts of either byte order: 02 01 and six zero bytes make 258. A set
// top bit makes the number negative.
int64_t LittleEndian64(const uint8_t* bytes) {
  uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
  return static_cast<int64_t>(value);
}

int64_t ReadInt64At(TFileStream& file, int64_t offset) {
  uint8_t bytes[8];
  file.SetPosition(offset);
  file.ReadBuffer(bytes, sizeof bytes);
  return LittleEndian64(bytes);
}

std::string FieldText(const uint8_t* bytes, size_t size) {
  return ArchiveFieldToStr(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

// Records store sizes but no offsets, so the walk steps back from the end of the data. In a V2
// file of 702 bytes with two records and header size 202, the trailer starts at 620, the records
// at 500, and the data ends at 500. A last entry of 200 bytes lies at 300, a first one of 300
// bytes at 0.
std::vector<TArchiveEntry> WalkDirectory(TFileStream& file, TArchiveLayout layout) {
  const int64_t fileSize = file.Size();
  const int64_t trailerStart = fileSize - TrailerSize(layout);
  if (trailerStart < 0) ReadError();
  const int64_t count = ReadInt64At(file, trailerStart);
  const int64_t headerSize = ReadInt64At(file, trailerStart + kHeaderSizeOffset);
  if (headerSize < 0) throw EArchiveError("headersize<0");

  // Only the low 32 bits of the count are meaningful, as a signed number.
  const int32_t entries = static_cast<int32_t>(static_cast<uint64_t>(count) & 0xFFFFFFFFu);
  if (entries <= 0) return {};
  const int64_t directoryStart = trailerStart - kRecordSize * entries;
  int64_t dataEnd = fileSize - headerSize;
  if (layout == TArchiveLayout::alCompiled) dataEnd -= kCompiledTailBytes;
  // Data may not reach into the records. A count too large for the file makes directoryStart
  // negative and stops here, before memory for the records is allocated.
  if (directoryStart < 0 || dataEnd < 0 || dataEnd > directoryStart) ReadError();

  std::vector<uint8_t> records(static_cast<size_t>(kRecordSize * entries));
  file.SetPosition(directoryStart);
  file.ReadBuffer(records.data(), records.size());

  std::vector<TArchiveEntry> result;
  result.reserve(static_cast<size_t>(entries));
  for (int32_t i = entries - 1; i >= 0; --i) {
    const uint8_t* record = records.data() + static_cast<size_t>(kRecordSize * i);
    TArchiveEntry entry;
    entry.Size = LittleEndian64(record);
    entry.Name = FieldText(record + 8, kNameSize);
    entry.Path = FieldText(record + 8 + kNameSize, kNameSize);
    // A size beyond the data still left would put the entry at a negative offset.
    if (entry.Size < 0 || entry.Size > dataEnd) ReadError();
    dataEnd -= entry.Size;
    entry.Offset = dataEnd;
    result.push_back(std::move(entry));
  }
  return result;
}

// The part after the last folder separator.
std::string FilePart(const std::string& name) {
  const size_t slash = name.find_last_of("\\/");
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

// The dot is part of the result, so callers pass ".jpg" with it. A dot in a folder name does not
// count, as FilePart goes first.
std::string FileExtension(const std::string& name) {
  const std::string file = FilePart(name);
  const size_t dot = file.rfind('.');
  return dot == std::string::npos ? std::string() : file.substr(dot);
}

void CheckNotEmpty(const TArchiveEntry& entry) {
  if (entry.Size == 0)
    throw EArchiveError("Error de integridad:Tamaño de " + FilePart(entry.Name) + " es cero");
}

// Passes the data on in pieces of at most 1 MiB: 2.5 MiB arrives as 1, 1 and 0.5. The entry must
// come from WalkDirectory on this same file.
template <typename Sink>
void CopyData(TFileStream& file, const TArchiveEntry& entry, Sink&& sink) {
  std::vector<char> chunk(static_cast<size_t>(std::min<int64_t>(entry.Size, kCopyChunk)));
  file.SetPosition(entry.Offset);
  for (int64_t left = entry.Size; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<int64_t>(left, kCopyChunk));
    file.ReadBuffer(chunk.data(), n);
    sink(chunk.data(), n);
    left -= static_cast<int64_t>(n);
  }
}

// Creates the entry's folder below destination, then checks the entry and writes its file.
void WriteEntry(TFileStream& file, const TArchiveEntry& entry, const fs::path& destination) {
  // The folder is made before the size test, so an empty entry still leaves its folder behind.
  fs::create_directories(entry.Path.empty() ? destination
                                            : platform::ContainedPath(destination, entry.Path));
  CheckNotEmpty(entry);
  const std::string name = FilePart(entry.Name);
  platform::TSafeFile target(
      platform::ContainedPath(destination, entry.Path.empty() ? name : entry.Path + "\\" + name));
  CopyData(file, entry, [&](const char* data, size_t size) { target.Write(data, size); });
  target.Commit();
}

void ExtractAll(const fs::path& archive, TArchiveLayout layout, const fs::path& destination) {
  TFileStream file(archive, platform::TFileMode::fmOpenRead);
  for (const TArchiveEntry& entry : WalkDirectory(file, layout))
    WriteEntry(file, entry, destination);
}

// The size test comes before the name test, so an empty entry raises even if its name is not
// wanted. The loop does not stop at a match, and no match at all ends quietly with nothing
// written.
void ExtractNamed(const fs::path& archive, TArchiveLayout layout, const std::string& entryName,
                  const fs::path& destination) {
  TFileStream file(archive, platform::TFileMode::fmOpenRead);
  for (const TArchiveEntry& entry : WalkDirectory(file, layout)) {
    CheckNotEmpty(entry);
    if (entry.Name == entryName) WriteEntry(file, entry, destination);
  }
}

bool ExtractByExt(const fs::path& archive, TArchiveLayout layout, const std::string& extension,
                  platform::TStream& stream) {
  TFileStream file(archive, platform::TFileMode::fmOpenRead);
  for (const TArchiveEntry& entry : WalkDirectory(file, layout)) {
    if (!platform::SameNameNoCase(FileExtension(entry.Name), extension)) continue;
    // No size test here: an empty entry that matches returns true with nothing written.
    CopyData(file, entry, [&](const char* data, size_t size) { stream.WriteBuffer(data, size); });
    return true;
  }
  return false;
}

}  // namespace

// Without a zero byte find gives npos and substr keeps the whole field, so a name may use all 26
// bytes.
std::string ArchiveFieldToStr(std::string_view bytes) {
  return platform::DecodeStoredText(bytes.substr(0, bytes.find('\0')));
}

std::vector<TArchiveEntry> ReadArchiveDirectory(const fs::path& archive, TArchiveLayout layout) {
  TFileStream file(archive, platform::TFileMode::fmOpenRead);
  return WalkDirectory(file, layout);
}

void ReadCompiledArchiveInfo(const fs::path& archive, TCompiledArchiveInfo& info) {
  TFileStream file(archive, platform::TFileMode::fmOpenRead);
  const int64_t trailerStart = file.Size() - kCompiledTrailerSize;
  if (trailerStart < 0) ReadError();
  std::array<uint8_t, 6 * kTextSize> texts;
  file.SetPosition(trailerStart + 8);
  file.ReadBuffer(texts.data(), texts.size());
  // The order here is the order on disk: index 3 starts at 33 in the buffer, which is 8 + 33 = 41
  // in the trailer.
  std::string* fields[] = {&info.DistributorId, &info.OrderNumber, &info.ClientId,
                           &info.ProductId,     &info.EditionId,   &info.Collection};
  for (size_t i = 0; i < 6; ++i) *fields[i] = FieldText(texts.data() + i * kTextSize, kTextSize);
}

void ExtractCompiledArchive(const fs::path& archive, const fs::path& destination) {
  ExtractAll(archive, TArchiveLayout::alCompiled, destination);
}

void ExtractV2Archive(const fs::path& archive, const fs::path& destination) {
  ExtractAll(archive, TArchiveLayout::alV2, destination);
}

void ExtractCompiledArchiveFile(const fs::path& archive, const std::string& entryName,
                                const fs::path& destination) {
  ExtractNamed(archive, TArchiveLayout::alCompiled, entryName, destination);
}

void ExtractV2ArchiveFile(const fs::path& archive, const std::string& entryName,
                          const fs::path& destination) {
  ExtractNamed(archive, TArchiveLayout::alV2, entryName, destination);
}

bool ExtractCompiledArchiveByExt(const fs::path& archive, const std::string& extension,
                                 platform::TStream& stream) {
  return ExtractByExt(archive, TArchiveLayout::alCompiled, extension, stream);
}

bool ExtractV2ArchiveByExt(const fs::path& archive, const std::string& extension,
                           platform::TStream& stream) {
  return ExtractByExt(archive, TArchiveLayout::alV2, extension, stream);
}

}  // namespace packages
