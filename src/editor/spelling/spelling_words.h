#pragma once

#include <cstddef>
#include <string_view>

namespace editor {

// Words are runs of Unicode letters, their combining marks and the middle dot (the Catalan
// "l·l"); every other character separates them.
bool IsWordSeparator(char32_t character);

// A word's place in a text, in UTF-16 units.
struct TWordSpan {
  size_t Start = 0;
  size_t Length = 0;
  bool Found() const { return Length > 0; }
};

// The first word at or after from; not found past the last one.
TWordSpan NextWord(std::u16string_view text, size_t from);

}  // namespace editor
