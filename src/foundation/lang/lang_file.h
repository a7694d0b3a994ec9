#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// The number of user-interface languages; language n (1-based) is column n of a text line.
inline constexpr int kLanguageCount = 7;

using TLanguageTexts = std::array<std::string, kLanguageCount>;
// Key -> texts; keys are "IDS_n" for texts that code asks for, "Caption" for the window's title
// and the object names of the window's controls for their own texts.
using TWindowTexts = std::map<std::string, TLanguageTexts, std::less<>>;

// A language file that cannot be read; the text names the file and line.
class ELangFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The language file, "lang.sil": the texts of every window in the seven languages.
//
//   ; a comment
//   [TFrmAlertMarges]
//   BOk<TAB>Aceptar<TAB>Acceptar<TAB>Aceitar
//
// Text, UTF-8 (lines that are not valid UTF-8 are read as Windows-1252), LF or CRLF line ends.
// Blank lines and lines starting with ";" are ignored. "[Name]" starts the section of one
// window, named after its class. Every other line is a key followed by up to seven texts,
// separated by tabs, in the order Spanish, Catalan, Portuguese, French, Italian, German,
// English; a missing or empty text is untranslated. In a text "\n" stands for a line break,
// "\t" for a tab and "\\" for a backslash. Of a key given twice in a section the first counts.
class TLangFile {
 public:
  // Raises ELangFileError for a file that cannot be read or a malformed line.
  static TLangFile Load(const std::filesystem::path& fileName);
  static TLangFile Parse(std::string_view text, std::string_view fileName = "lang.sil");

  // The texts of one window; empty when the file has no such section.
  const TWindowTexts& Section(std::string_view window) const;
  // The windows of the file, sorted.
  std::vector<std::string> Windows() const;
  // Whether the file carries every one of the windows in the language (1 to 7): each has its
  // section, and every text of it is there in that language. Spanish, the windows' own, is
  // always carried.
  bool Carries(int language, const std::vector<std::string_view>& windows) const;

 private:
  std::map<std::string, TWindowTexts, std::less<>> FSections;
};

}  // namespace foundation
