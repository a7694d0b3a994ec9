#pragma once

#include <string>
#include <string_view>

namespace engine {

// The UTF-16 code units of a UTF-8 text, the units the glyph cache is keyed by. A byte that is not
// part of valid UTF-8 counts as its Windows-1252 character.
std::u16string ToUtf16(std::string_view text);

// The UTF-8 form of UTF-16 units; a unit of a broken surrogate pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view units);

// The unit at i as the glyph code the UTF-8 form of the units gives back: U+FFFD for a unit of a
// broken surrogate pair (a piece of a text may part one), the unit itself otherwise.
char16_t GlyphCodeAt(std::u16string_view units, size_t i);

}  // namespace engine
