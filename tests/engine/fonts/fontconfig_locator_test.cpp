#include "engine/fonts/fontconfig_locator.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/fonts/glyph_engine.h"

namespace {

// Whatever face the machine matches, the locator names a file FreeType opens as an outline face.
TEST(FontconfigLocatorTest, FindsAnOpenableOutlineFace) {
  for (engine::TFontStyles style : {0, engine::fsBold | engine::fsItalic}) {
    const auto location = engine::LocateSystemFont("DejaVu Sans", style);
    ASSERT_TRUE(location.has_value());
    EXPECT_TRUE(std::filesystem::exists(location->File));
    engine::TGlyphEngine engine;
    EXPECT_GT(engine.OpenFace("DejaVu Sans", style)->Ascent(), 0);
  }
}

}  // namespace
