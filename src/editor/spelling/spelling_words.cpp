#include "editor/spelling/spelling_words.h"

#include <locale.h>
#include <wctype.h>

namespace editor {
namespace {

constexpr char32_t kMiddleDot = 0x00B7;

// Unicode's classes as glibc's built-in "C.UTF-8" locale knows them, whatever the user's locale.
struct TUnicodeClasses {
  locale_t Locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  wctype_t Combining = Locale ? wctype_l("combining", Locale) : 0;
};

const TUnicodeClasses& Classes() {
  static const TUnicodeClasses classes;
  return classes;
}

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The character at index and the units it takes.
char32_t CharacterAt(std::u16string_view text, size_t index, size_t& units) {
  const char16_t unit = text[index];
  units = 1;
  if (IsHighSurrogate(unit) && index + 1 < text.size() && IsLowSurrogate(text[index + 1])) {
    units = 2;
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[index + 1] - 0xDC00);
  }
  return unit;
}

// The end of the run from index whose characters are (or are not) separators.
size_t RunEnd(std::u16string_view text, size_t index, bool separators) {
  size_t units = 0;
  while (index < text.size() && IsWordSeparator(CharacterAt(text, index, units)) == separators)
    index += units;
  return index;
}

}  // namespace

bool IsWordSeparator(char32_t character) {
  if (character == kMiddleDot) return false;
  const TUnicodeClasses& classes = Classes();
  if (!classes.Locale) return character > 0x7F || !iswalpha(static_cast<wint_t>(character));
  const auto wide = static_cast<wint_t>(character);
  if (iswalpha_l(wide, classes.Locale)) return false;
  return !(classes.Combining && iswctype_l(wide, classes.Combining, classes.Locale));
}

TWordSpan NextWord(std::u16string_view text, size_t from) {
  const size_t start = RunEnd(text, from, true);
  return {start, RunEnd(text, start, false) - start};
}

}  // namespace editor
