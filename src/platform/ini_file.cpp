/*
 * Keeps an INI file in memory as sections of lines, each line with its original bytes, so that
 * saving rebuilds only the changed ones. Load parses the file and indexes the first occurrence of
 * each section and key; lookups go through these indexes. In write-through mode a lookup first
 * compares the file's state on disk with the remembered one and loads again when they differ, so a
 * pointer from an earlier lookup may dangle after the next. Edits keep the indexes in step with
 * the lines and end in Changed, which saves at once or leaves that to UpdateFile.
 */
#include "platform/ini_file.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/cp1252.h"
#include "platform/name_case.h"
#include "platform/number_text.h"
#include "platform/safe_file.h"

namespace platform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The blanks the profile functions strip (0x1A is the old end-of-file mark).
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

std::string StripQuotes(std::string_view v) {
  // The length check keeps a lone quote as it is. Only the outer pair goes: ''a'' becomes 'a'.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return std::string(v);
}

// The views point into bytes, which must outlive them. CR, LF and CRLF each end a line; a line end
// at the very end of the text adds no empty line.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = bytes.size();
    lines.push_back(bytes.substr(start, end - start));
    // Steps over the LF of a CRLF pair, which would otherwise count as an extra blank line.
    if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

[[noreturn]] void Refuse(std::string_view what, std::string_view text) {
  throw EIniFileError("The " + std::string(what) + " \"" + std::string(text) +
                      "\" cannot be stored in an INI file");
}

void CheckNoLineBreak(std::string_view what, std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) Refuse(what, text);
}

// The name as it is written: blanks around it dropped, characters that would change the
// line's meaning refused.
std::string SectionName(std::string_view section) {
  const std::string_view name = Trim(section);
  CheckNoLineBreak("section", section);
  if (name.find(']') != std::string_view::npos) Refuse("section", section);
  return std::string(name);
}

// Parse splits a line at its first "=", so a key "a=b" would come back as key "a"; a leading ";"
// would turn the line into a comment.
std::string KeyName(std::string_view ident) {
  const std::string_view name = Trim(ident);
  CheckNoLineBreak("key", ident);
  if (name.find('=') != std::string_view::npos ||
      (!name.empty() && (name.front() == ';' || name.front() == '['))) {
    Refuse("key", ident);
  }
  return std::string(name);
}

}  // namespace

TIniFile::TIniFile(std::filesystem::path fileName, TUpdateMode mode, TNameMatch match)
    : FFileName(std::move(fileName)), FMode(mode), FMatch(match) {
  Load();
}

// Indexing and lookup must both go through this function, or names that are present would not be
// found.
std::string TIniFile::MatchKey(std::string_view name) const {
  return FMatch == TNameMatch::IgnoreCase ? FoldNameCase(name) : std::string(name);
}

TIniFile::TDiskState TIniFile::CurrentDiskState() const {
  struct stat st;
  // Any failure of stat counts as a missing file, which Load treats as an empty one.
  if (::stat(FFileName.c_str(), &st) != 0) return {};
  return {true, static_cast<uintmax_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void TIniFile::Load() const {
  // Taken before the bytes are read: if the file changes during the read, the next comparison can
  // show a difference and load it again. Taken afterwards, the state could belong to contents that
  // were never read.
  FDiskState = CurrentDiskState();
  std::string bytes;
  if (FDiskState.Exists) {
    // An unreadable file must not read as empty: the next write would replace it.
    std::ifstream in(FFileName, std::ios::binary);
    // A read error can come out of the stream buffer as an exception; setting badbit leads it to
    // the same check as the other failures.
    try {
      if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      in.setstate(std::ios::badbit);
    }
    if (!in.is_open() || in.bad()) {
      throw EIniFileError("Cannot read the INI file \"" + FFileName.string() + "\"");
    }
  }
  Parse(bytes);
}

void TIniFile::Refresh() const {
  // A buffered object never loads again, so its pending changes are not overwritten.
  if (FMode == TUpdateMode::WriteThrough && CurrentDiskState() != FDiskState) Load();
}

void TIniFile::Parse(std::string_view bytes) const {
  FUtf8 = bytes.substr(0, kBom.size()) == kBom;
  if (FUtf8) bytes.remove_prefix(kBom.size());
  // Section 0 has no header and takes the lines before the first one. It exists even for an empty
  // file, so FSections.back() is valid throughout the loop.
  FSections.assign(1, TSection{});
  for (std::string_view raw : SplitLines(bytes)) {
    TLine line;
    line.Bytes = std::string(raw);
    // The decoded text serves only to classify the line and extract names and values; the raw
    // bytes are kept for saving.
    const std::string text = DecodeStoredText(raw);
    const std::string_view t = Trim(text);
    const size_t close = t.rfind(']');
    const size_t eq = t.find('=');
    // The order of the tests matters: ";a=b" is a comment and "[a=b]" a section, although both
    // contain "=". A line such as "[a=b" without "]" falls through and becomes a key.
    if (!t.empty() && t.front() == ';') {
      line.Kind = TLineKind::Comment;
    } else if (!t.empty() && t.front() == '[' && close != std::string_view::npos) {
      line.Kind = TLineKind::Section;
      line.Name = std::string(t.substr(1, close - 1));
      FSections.push_back(TSection{true, {}, {}});
    } else if (eq != std::string_view::npos) {
      line.Kind = TLineKind::Key;
      // The first "=" separates, so "a = b=c" gives key "a" and value "b=c".
      line.Name = std::string(Trim(t.substr(0, eq)));
      line.Value = std::string(Trim(t.substr(eq + 1)));
    }
    FSections.back().Lines.push_back(std::move(line));
  }
  IndexSections();
}

void TIniFile::IndexSection(TSection& s) const {
  s.FirstKey.clear();
  for (size_t i = 0; i < s.Lines.size(); ++i) {
    // try_emplace leaves an existing entry alone, which makes the first of several equal keys
    // count.
    if (s.Lines[i].Kind == TLineKind::Key) s.FirstKey.try_emplace(MatchKey(s.Lines[i].Name), i);
  }
}

void TIniFile::IndexSections() const {
  FFirstSection.clear();
  for (size_t i = 0; i < FSections.size(); ++i) {
    TSection& s = FSections[i];
    IndexSection(s);
    if (s.HasHeader) FFirstSection.try_emplace(MatchKey(s.Lines[0].Name), i);
  }
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view section) const {
  // Must come before the index is used, because loading replaces both FSections and FFirstSection.
  Refresh();
  const auto it = FFirstSection.find(MatchKey(Trim(section)));
  return it == FFirstSection.end() ? nullptr : &FSections[it->second];
}

TIniFile::TSection* TIniFile::FindSection(std::string_view section) {
  return const_cast<TSection*>(std::as_const(*this).FindSection(section));
}

const TIniFile::TLine* TIniFile::FindKey(std::string_view section, std::string_view ident) const {
  const TSection* s = FindSection(section);
  if (!s) return nullptr;
  const auto it = s->FirstKey.find(MatchKey(Trim(ident)));
  return it == s->FirstKey.end() ? nullptr : &s->Lines[it->second];
}

std::string TIniFile::ReadString(std::string_view section, std::string_view ident,
                                 std::string_view fallback) const {
  const TLine* line = FindKey(section, ident);
  // Quotes are dropped only here; the stored value keeps them, so they survive a save.
  return line ? StripQuotes(line->Value) : std::string(fallback);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view ident,
                              int32_t fallback) const {
  return ParseIntDef(ReadString(section, ident, ""), fallback);
}

bool TIniFile::ReadBool(std::string_view section, std::string_view ident, bool fallback) const {
  // The fallback passes through the integer form as 1 or 0; a stored 2 or -1 reads as true.
  return ReadInteger(section, ident, fallback ? 1 : 0) != 0;
}

double TIniFile::ReadFloat(std::string_view section, std::string_view ident,
                           double fallback) const {
  return ParseFloatDef(ReadString(section, ident, ""), fallback);
}

void TIniFile::CheckStorable(std::string_view text) const {
  std::string bytes;
  // The converted bytes are discarded; only whether the conversion succeeds matters. A UTF-8 file
  // skips the test.
  if (!FUtf8 && !TryUtf8ToCp1252(text, bytes)) {
    throw EIniFileError("The text \"" + std::string(text) +
                        "\" holds characters that Windows-1252 cannot represent");
  }
}

void TIniFile::WriteString(std::string_view section, std::string_view ident,
                           std::string_view value) {
  // All checks come before the first change, so a refused name or value leaves the lines as they
  // were.
  const std::string sectionName = SectionName(section);
  const std::string keyName = KeyName(ident);
  CheckNoLineBreak("value", value);
  CheckStorable(sectionName);
  CheckStorable(keyName);
  CheckStorable(value);
  const std::string trimmed(Trim(value));

  TSection* s = FindSection(sectionName);
  if (!s) {
    const TSection& last = FSections.back();
    const bool needsGap = !last.Lines.empty() && !Trim(last.Lines.back().Bytes).empty();
    if (needsGap) FSections.back().Lines.push_back(TLine{TLineKind::Other, "", "", "", true});
    FSections.push_back(TSection{true, {TLine{TLineKind::Section, "", sectionName, "", true}}, {}});
    // Appending moves no other section, so one new index entry is enough.
    FFirstSection.emplace(MatchKey(sectionName), FSections.size() - 1);
    // Taken after push_back, which may have moved the whole vector.
    s = &FSections.back();
  }
  const auto it = s->FirstKey.find(MatchKey(keyName));
  if (it != s->FirstKey.end()) {
    TLine& line = s->Lines[it->second];
    // An equal value causes no write to disk. Quotes take part in the comparison, so writing abc
    // over a stored "abc" is a change.
    if (line.Value == trimmed) return;
    line.Value = trimmed;
    line.Modified = true;
  } else {
    // After the section's last line that is not blank: blank lines keep separating sections.
    size_t pos = s->Lines.size();
    // With the lines "[S]", "a=1" and a blank one, pos goes from 3 to 2 and the new key lands
    // before the blank line. The bound of 1 keeps a header at index 0.
    while (pos > 1 && s->Lines[pos - 1].Kind == TLineKind::Other &&
           Trim(DecodeStoredText(s->Lines[pos - 1].Bytes)).empty()) {
      --pos;
    }
    s->Lines.insert(s->Lines.begin() + static_cast<std::ptrdiff_t>(pos),
                    TLine{TLineKind::Key, "", keyName, trimmed, true});
    IndexSection(*s);
  }
  Changed();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::WriteFloat(std::string_view section, std::string_view ident, double value) {
  WriteString(section, ident, FloatToText(value));
}

std::vector<std::string> TIniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  const TSection* s = FindSection(section);
  if (!s) return keys;
  for (size_t i = 0; i < s->Lines.size(); ++i) {
    const TLine& line = s->Lines[i];
    // A key is listed only at its first occurrence: with case ignored, the lines a, b, A give a
    // and b.
    if (line.Kind == TLineKind::Key && s->FirstKey.at(MatchKey(line.Name)) == i) {
      keys.push_back(line.Name);
    }
  }
  return keys;
}

std::vector<std::string> TIniFile::ReadSections() const {
  Refresh();
  std::vector<std::string> names;
  for (size_t i = 0; i < FSections.size(); ++i) {
    const TSection& s = FSections[i];
    // The HasHeader test comes first because section 0 may have no lines and is not in the index.
    if (s.HasHeader && FFirstSection.at(MatchKey(s.Lines[0].Name)) == i) {
      names.push_back(s.Lines[0].Name);
    }
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> TIniFile::ReadSectionValues(
    std::string_view section) const {
  std::vector<std::pair<std::string, std::string>> values;
  // ReadSection returns copies, so the names stay valid even if ReadString loads the file again.
  for (std::string& key : ReadSection(section)) {
    std::string value = ReadString(section, key, "");
    values.emplace_back(std::move(key), std::move(value));
  }
  return values;
}

void TIniFile::EraseSection(std::string_view section) {
  Refresh();
  const std::string wanted = MatchKey(Trim(section));
  const size_t before = FSections.size();
  std::erase_if(FSections, [&](const TSection& s) {
    return s.HasHeader && MatchKey(s.Lines[0].Name) == wanted;
  });
  if (FSections.size() == before) return;
  // Erasing shifts the positions of the sections behind, so the whole index is rebuilt.
  IndexSections();
  Changed();
}

void TIniFile::DeleteKey(std::string_view section, std::string_view ident) {
  // Works on the first section of that name, the one lookups use; later duplicates keep their
  // lines.
  TSection* s = FindSection(section);
  if (!s) return;
  const std::string wanted = MatchKey(Trim(ident));
  const size_t removed = std::erase_if(s->Lines, [&](const TLine& line) {
    return line.Kind == TLineKind::Key && MatchKey(line.Name) == wanted;
  });
  if (removed == 0) return;
  // The removed lines shift the later ones, and FirstKey holds line positions.
  IndexSection(*s);
  Changed();
}

bool TIniFile::SectionExists(std::string_view section) const {
  const TSection* s = FindSection(section);
  // A header without keys below it does not count as an existing section.
  return s && !s->FirstKey.empty();
}

bool TIniFile::ValueExists(std::string_view section, std::string_view ident) const {
  return FindKey(section, ident) != nullptr;
}

void TIniFile::Changed() {
  // Set before saving, so if Save throws, the change remains pending and UpdateFile can try again.
  FModified = true;
  if (FMode == TUpdateMode::WriteThrough) Save();
}

void TIniFile::UpdateFile() {
  if (FModified) Save();
}

std::string TIniFile::Serialize() const {
  std::string out(FUtf8 ? kBom : "");
  for (const TSection& s : FSections) {
    for (const TLine& line : s.Lines) {
      // Untouched lines go out byte for byte, but every line gets CRLF, so a file with bare LF
      // ends is converted by its first save.
      if (!line.Modified) {
        out += line.Bytes;
      } else {
        const std::string text = line.Kind == TLineKind::Section ? "[" + line.Name + "]"
                                 : line.Kind == TLineKind::Key   ? line.Name + "=" + line.Value
                                                                 : std::string();
        out += FUtf8 ? text : Utf8ToCp1252(text);
      }
      out += "\r\n";
    }
  }
  return out;
}

void TIniFile::Save() {
  SafeSaveFile(FFileName, Serialize());
  // Remembers the state after the object's own write; otherwise the next lookup would take that
  // write for a foreign change and load again.
  FDiskState = CurrentDiskState();
  FModified = false;
}

}  // namespace platform
