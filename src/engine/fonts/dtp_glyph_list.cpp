#include "engine/fonts/dtp_glyph_list.h"

namespace engine {

int CompareGlyphCodes(const TdtpGlyph& a, const TdtpGlyph& b, int32_t) {
  if (a.CharCode() < b.CharCode()) return -1;
  return a.CharCode() > b.CharCode() ? 1 : 0;
}

// Find's binary search on the codes themselves, with no probe glyph to build and no comparer to
// call: the layout asks this for every character it places. An unsorted list has no glyph to
// give, as Find then looks for the probe object itself.
TdtpGlyph* TdtpGlyphList::FindGlyph(uint16_t code) const {
  if (!Sorted()) return nullptr;
  int low = 0;
  int high = Count();
  while (low < high) {
    const int middle = (low + high) / 2;
    const uint16_t found = Items(middle)->CharCode();
    if (found == code) return Items(middle);
    if (found < code)
      low = middle + 1;
    else
      high = middle;
  }
  return nullptr;
}

}  // namespace engine
