#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class TStream;
}

namespace packages {

// Album archives that are the entries' data back to back, one 60-byte record per entry
// (size, name[26], path[26]) and a trailer at the end of the file. Layout A (compiled, 86-byte
// trailer) ends with 4 bytes nobody reads; layout B (".nvb2") has an 82-byte trailer.

// A damaged archive: an empty entry ("Error de integridad:...") or a negative header size.
class EArchiveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TArchiveLayout { alCompiled, alV2 };

// The six 11-byte texts of the compiled trailer, named by what the order upload writes at each
// offset of the trailer.
struct TCompiledArchiveInfo {
  std::string DistributorId;  // offset 8
  std::string OrderNumber;    // offset 19
  std::string ClientId;       // offset 30
  std::string ProductId;      // offset 41
  std::string EditionId;      // offset 52
  std::string Collection;     // offset 63 (the product code)
};

// One directory record; Name and Path are decoded to UTF-8, Offset is where its data starts.
struct TArchiveEntry {
  std::string Name;
  std::string Path;
  int64_t Offset = 0;
  int64_t Size = 0;
};

// The bytes up to the first zero byte, as 8-bit text of the system code page.
std::string ArchiveFieldToStr(std::string_view bytes);

// The records from the last one to the first, each checked against the file: a count, size or
// header size that points outside it raises platform::EStreamError "Stream read error", a
// negative header size EArchiveError "headersize<0".
std::vector<TArchiveEntry> ReadArchiveDirectory(const std::filesystem::path& archive,
                                                TArchiveLayout layout);

void ReadCompiledArchiveInfo(const std::filesystem::path& archive, TCompiledArchiveInfo& info);

// Every entry into destination/path/name-file-part, replacing existing files; an empty entry
// stops with EArchiveError (files written before stay). Stored names never leave destination.
void ExtractCompiledArchive(const std::filesystem::path& archive,
                            const std::filesystem::path& destination);
void ExtractV2Archive(const std::filesystem::path& archive,
                      const std::filesystem::path& destination);

// Every entry whose name equals entryName exactly; an empty entry anywhere raises.
void ExtractCompiledArchiveFile(const std::filesystem::path& archive, const std::string& entryName,
                                const std::filesystem::path& destination);
void ExtractV2ArchiveFile(const std::filesystem::path& archive, const std::string& entryName,
                          const std::filesystem::path& destination);

// Appends the data of the first entry (from the end) whose extension equals extension (any
// case) to the stream; false, the stream untouched, when there is none.
bool ExtractCompiledArchiveByExt(const std::filesystem::path& archive, const std::string& extension,
                                 platform::TStream& stream);
bool ExtractV2ArchiveByExt(const std::filesystem::path& archive, const std::string& extension,
                           platform::TStream& stream);

}  // namespace packages
