/*
 * Reads window texts from a language file into a map of sections, each a map from key to seven
 * texts. Load checks the size, reads the bytes and passes them to Parse, which walks the lines
 * once and keeps a pointer to the section that the latest heading opened. A malformed line ends
 * the whole load with an ELangFileError. Section, Windows and Carries then only read the map.
 */
#include "foundation/lang/lang_file.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "platform/cp1252.h"

namespace foundation {
namespace {

// Language files are a few hundred kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileSize = 16u << 20;

[[noreturn]] void Fail(std::string_view fileName, size_t line, std::string_view what) {
  throw ELangFileError(std::string(fileName) + " line " + std::to_string(line) + ": " +
                       std::string(what));
}

std::string Unescape(std::string_view field, std::string_view fileName, size_t line) {
  std::string text;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\') {
      text += field[i];
      continue;
    }
    // A backslash at the very end of the field reads as '\0' here and so fails like an unknown
    // escape.
    const char next = i + 1 < field.size() ? field[i + 1] : '\0';
    switch (next) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        Fail(fileName, line, "unknown escape in a text");
    }
    // Skips the letter after the backslash, which the loop would otherwise copy as text.
    ++i;
  }
  return text;
}

// The fields are views into the line, which must outlive them. Adjacent tabs give an empty field,
// so the texts after it keep their columns.
std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string_view::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

}  // namespace

TLangFile TLangFile::Load(const std::filesystem::path& fileName) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  if (error) throw ELangFileError("Cannot read the language file " + fileName.string());
  if (size > kMaxFileSize) throw ELangFileError("Language file too large: " + fileName.string());
  std::ifstream in(fileName, std::ios::binary);
  std::ostringstream bytes;
  // An empty file marks only bytes as failed, not in, so it parses to no sections; a failed open
  // is caught by the test of in.
  bytes << in.rdbuf();
  if (!in) throw ELangFileError("Cannot read the language file " + fileName.string());
  return Parse(bytes.str(), fileName.string());
}

TLangFile TLangFile::Parse(std::string_view text, std::string_view fileName) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  TLangFile file;
  TWindowTexts* section = nullptr;
  size_t lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    const std::string line = platform::DecodeStoredText(raw);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      if (line.back() != ']' || line.size() < 3) Fail(fileName, lineNumber, "bad section line");
      // Map nodes do not move when other sections are added, so the pointer stays valid. A heading
      // given again continues its earlier section.
      section = &file.FSections[line.substr(1, line.size() - 2)];
      continue;
    }
    if (section == nullptr) Fail(fileName, lineNumber, "text before the first section");
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields[0].empty()) Fail(fileName, lineNumber, "empty key");
    // The key and seven texts make eight fields at most; more would write past the end of texts.
    if (fields.size() > kLanguageCount + 1) Fail(fileName, lineNumber, "more than seven texts");
    TLanguageTexts texts;
    for (size_t i = 1; i < fields.size(); ++i)
      texts[i - 1] = Unescape(fields[i], fileName, lineNumber);
    section->emplace(std::string(fields[0]), std::move(texts));
  }
  return file;
}

const TWindowTexts& TLangFile::Section(std::string_view window) const {
  // Static, so that the reference returned for an unknown window stays valid after the call.
  static const TWindowTexts kEmpty;
  const auto found = FSections.find(window);
  return found == FSections.end() ? kEmpty : found->second;
}

std::vector<std::string> TLangFile::Windows() const {
  std::vector<std::string> windows;
  for (const auto& [window, texts] : FSections) windows.push_back(window);
  return windows;
}

bool TLangFile::Carries(int language, const std::vector<std::string_view>& windows) const {
  if (language == 1) return true;
  if (language < 1 || language > kLanguageCount) return false;
  for (const std::string_view window : windows) {
    const TWindowTexts& texts = Section(window);
    // A section with a heading but no keys counts as absent.
    if (texts.empty()) return false;
    for (const auto& [key, languages] : texts)
      if (languages[static_cast<size_t>(language - 1)].empty()) return false;
  }
  return true;
}

}  // namespace foundation
