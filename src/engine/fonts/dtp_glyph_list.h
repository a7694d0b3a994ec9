#pragma once

#include <cstdint>

#include "engine/fonts/dtp_glyph.h"
#include "engine/fonts/sorted_list.h"

namespace engine {

// Orders glyphs by their codes as unsigned numbers.
int CompareGlyphCodes(const TdtpGlyph& a, const TdtpGlyph& b, int32_t context);

// The glyphs of one font, owned and sorted by code.
class TdtpGlyphList : public TSortedList<TdtpGlyph> {
 public:
  TdtpGlyphList() { OnCompare = CompareGlyphCodes; }

  // nullptr when the list has no glyph of that code.
  TdtpGlyph* FindGlyph(uint16_t code) const;
};

}  // namespace engine
