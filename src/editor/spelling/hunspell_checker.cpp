/*
 * Checks words against a Hunspell dictionary loaded by StartSpelling. CheckSpelling turns the word
 * into the dictionary's encoding, asks Hunspell, and turns the suggestions back into UTF-8.
 * Without a loaded dictionary every word passes as right, and so does one that cannot be converted
 * to the dictionary's encoding.
 */
#include "editor/spelling/hunspell_checker.h"

#include <iconv.h>
#include <strings.h>
#include <hunspell.hxx>

#include <array>
#include <optional>

namespace editor {
namespace {

constexpr const char* kUtf8 = "UTF-8";

bool IsUtf8(const std::string& encoding) { return strcasecmp(encoding.c_str(), kUtf8) == 0; }

// The text in another encoding; nothing when a character has no place in it.
std::optional<std::string> Recode(const std::string& text, const std::string& from,
                                  const std::string& to) {
  const iconv_t converter = iconv_open(to.c_str(), from.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Room for four bytes out per byte in, plus four: a 5-byte word gets 24. The unused tail is cut
  // off after the conversion.
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* next = out.data();
  size_t outLeft = out.size();
  const size_t result = iconv(converter, &in, &inLeft, &next, &outLeft);
  // Closed before the result is looked at, so a failed conversion does not leak the descriptor.
  iconv_close(converter);
  if (result == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

THunspellChecker::THunspellChecker(std::filesystem::path folder) : FFolder(std::move(folder)) {}

THunspellChecker::~THunspellChecker() = default;

std::string THunspellChecker::DictionaryName(TSpellingLanguage language) {
  // In the order of TSpellingLanguage, whose value is the index: Basque is 3 and gives "eu".
  static constexpr std::array<const char*, 5> kNames = {"es_ES", "en_GB", "ca", "eu", "gl_ES"};
  return kNames[static_cast<size_t>(language)];
}

void THunspellChecker::StartSpelling(TSpellingLanguage language) {
  // The old dictionary goes first, so when a file is missing and this raises, no earlier language
  // stays in use.
  StopSpelling();
  const std::filesystem::path base = FFolder / DictionaryName(language);
  std::filesystem::path aff = base, dic = base;
  aff += ".aff";
  dic += ".dic";
  for (const std::filesystem::path& file : {aff, dic})
    if (!std::filesystem::is_regular_file(file))
      throw ESpellingUnavailable("no existe el diccionario \"" + file.string() + "\"");
  FHunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
  FEncoding = FHunspell->get_dict_encoding();
}

bool THunspellChecker::CheckSpelling(const std::string& word,
                                     std::vector<std::string>& suggestions) {
  suggestions.clear();
  if (!FHunspell) return true;
  const bool utf8 = IsUtf8(FEncoding);
  const std::optional<std::string> own = utf8 ? word : Recode(word, kUtf8, FEncoding);
  if (!own) return true;
  if (FHunspell->spell(*own)) return true;
  for (const std::string& suggestion : FHunspell->suggest(*own)) {
    const std::optional<std::string> text =
        utf8 ? suggestion : Recode(suggestion, FEncoding, kUtf8);
    // A suggestion that cannot be turned into UTF-8 is left out; the word still counts as wrong.
    if (text) suggestions.push_back(*text);
  }
  return false;
}

void THunspellChecker::StopSpelling() noexcept { FHunspell.reset(); }

}  // namespace editor
