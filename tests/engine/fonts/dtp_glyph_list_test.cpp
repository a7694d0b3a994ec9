#include "engine/fonts/dtp_glyph_list.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using engine::TdtpGlyph;
using engine::TdtpGlyphList;

// Glyphs added in any order are found by code, codes above 0x7FFF among them; a code the list
// lacks finds nothing, whichever side of the stored codes it falls.
TEST(DtpGlyphList, FindsEachGlyphByItsCodeAndNothingForOthers) {
  TdtpGlyphList list;
  const uint16_t codes[] = {0x41, 0xFFFF, 0x20, 0x8000, 0x7A, 0x20AC, 0x61};
  for (uint16_t code : codes) {
    auto glyph = std::make_unique<TdtpGlyph>(nullptr);
    glyph->SetCharCode(code);
    list.Add(std::move(glyph));
  }
  for (uint16_t code : codes) {
    ASSERT_NE(list.FindGlyph(code), nullptr) << code;
    EXPECT_EQ(list.FindGlyph(code)->CharCode(), code);
  }
  for (uint16_t absent : {0x0, 0x1F, 0x42, 0x7FFF, 0x8001, 0xFFFE})
    EXPECT_EQ(list.FindGlyph(absent), nullptr) << absent;
  EXPECT_EQ(TdtpGlyphList().FindGlyph(0x41), nullptr);
}

}  // namespace
