#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// Raised for a file that exists but cannot be read, and for a section, key or value that an
// INI file cannot hold: line breaks, "]" in a section, "=" in a key or a key starting with ";"
// or "[", or (in a Windows-1252 file) characters outside Windows-1252.
class EIniFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An INI file with the semantics of the Windows profile functions:
// - sections and keys are found without regard to case (Windows-1252 letters) and with blanks
//   around the asked names ignored; of duplicate sections or keys the first one counts;
// - values are read with surrounding blanks removed, and one pair of matching quotes ('' or "")
//   around the whole value removed; a missing file, section or key gives the default;
// - Booleans are written "1" and "0"; any integer other than 0 reads as true, text that is no
//   integer as the default; integers are decimal or "$"/"0x" hexadecimal; floats are written
//   with a point and read with "." or ",";
// - on disk the text is Windows-1252 with CRLF line ends (a file starting with a UTF-8 byte
//   order mark stays UTF-8); lines that are valid UTF-8 are read as UTF-8 (hand-edited files);
// - comments (";"), blank lines, order and the bytes of untouched lines are kept on update; a
//   new key goes to the end of its section, a new section to the end of the file.
//
// With TUpdateMode::WriteThrough (the default) every change is written at once, as the Windows
// functions do, and the file is read again whenever it changed on disk, so two objects on the
// same file see each other's changes. With TUpdateMode::Buffered the file is read once and
// written only by UpdateFile. Files are written through TSafeFile. Not thread-safe.
class TIniFile {
 public:
  enum class TUpdateMode { WriteThrough, Buffered };
  // How section and key names are found: as Windows does, or exactly (for files whose keys are
  // file names of a case-sensitive file system).
  enum class TNameMatch { IgnoreCase, Exact };

  explicit TIniFile(std::filesystem::path fileName, TUpdateMode mode = TUpdateMode::WriteThrough,
                    TNameMatch match = TNameMatch::IgnoreCase);

  const std::filesystem::path& FileName() const { return FFileName; }

  std::string ReadString(std::string_view section, std::string_view ident,
                         std::string_view fallback) const;
  int32_t ReadInteger(std::string_view section, std::string_view ident, int32_t fallback) const;
  bool ReadBool(std::string_view section, std::string_view ident, bool fallback) const;
  double ReadFloat(std::string_view section, std::string_view ident, double fallback) const;

  void WriteString(std::string_view section, std::string_view ident, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view ident, int32_t value);
  void WriteBool(std::string_view section, std::string_view ident, bool value);
  void WriteFloat(std::string_view section, std::string_view ident, double value);

  // The keys of a section in file order (first spelling of duplicates; no comments).
  std::vector<std::string> ReadSection(std::string_view section) const;
  // The section names in file order (first spelling of duplicates).
  std::vector<std::string> ReadSections() const;
  // Key and value (as ReadString gives it) of every key of ReadSection.
  std::vector<std::pair<std::string, std::string>> ReadSectionValues(
      std::string_view section) const;

  // Removes the section with all its duplicates, their keys and comments.
  void EraseSection(std::string_view section);
  // Removes the key (and its duplicates) from the section.
  void DeleteKey(std::string_view section, std::string_view ident);

  // As the class library has it: true when the section holds at least one key.
  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view ident) const;

  // Writes pending changes (Buffered mode); nothing to do when there are none.
  void UpdateFile();

 private:
  enum class TLineKind { Other, Comment, Section, Key };
  struct TLine {
    TLineKind Kind = TLineKind::Other;
    std::string Bytes;  // as on disk, without line end; rebuilt on save when Modified
    std::string Name;   // section or key name, UTF-8
    std::string Value;  // key value, UTF-8, blanks removed, quotes kept
    bool Modified = false;
  };
  struct TSection {
    bool HasHeader = false;    // false for the lines before the first section
    std::vector<TLine> Lines;  // Lines[0] is the header when HasHeader
    std::unordered_map<std::string, size_t> FirstKey;  // MatchKey(key) -> line index
  };
  struct TDiskState {
    bool Exists = false;
    uintmax_t Size = 0;
    int64_t Time = 0;
    bool operator==(const TDiskState&) const = default;
  };

  void Refresh() const;
  void Load() const;
  void Parse(std::string_view bytes) const;
  TDiskState CurrentDiskState() const;
  void Changed();
  void Save();
  std::string Serialize() const;
  void IndexSection(TSection& s) const;
  void IndexSections() const;
  const TLine* FindKey(std::string_view section, std::string_view ident) const;
  TSection* FindSection(std::string_view section);
  const TSection* FindSection(std::string_view section) const;
  void CheckStorable(std::string_view text) const;
  // The form under which a name is looked up.
  std::string MatchKey(std::string_view name) const;

  std::filesystem::path FFileName;
  TUpdateMode FMode;
  TNameMatch FMatch;
  mutable bool FUtf8 = false;  // the file began with a UTF-8 byte order mark
  mutable std::vector<TSection> FSections;
  mutable std::unordered_map<std::string, size_t> FFirstSection;  // MatchKey(name) -> index
  mutable TDiskState FDiskState;
  bool FModified = false;
};

}  // namespace platform
