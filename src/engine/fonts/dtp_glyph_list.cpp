#include "engine/fonts/dtp_glyph_list.h"

namespace engine {

int CompareGlyphCodes(const TdtpGlyph& a, const TdtpGlyph& b, int32_t) {
  if (a.CharCode() < b.CharCode()) return -1;
  return a.CharCode() > b.CharCode() ? 1 : 0;
}

TdtpGlyph* TdtpGlyphList::FindGlyph(uint16_t code) const {
  TdtpGlyph probe(nullptr);
  probe.SetCharCode(code);
  int index = 0;
  return Find(probe, index) ? Items(index) : nullptr;
}

}  // namespace engine
