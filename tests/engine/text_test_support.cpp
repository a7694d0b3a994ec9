/*
 * Makes the shared bitmap text output use fixed DejaVu Sans files while a BitmapTextFonts object
 * lives, so measured widths do not depend on the font names asked for.
 */
#include "text_test_support.h"

#include "engine/fonts/bitmap_text.h"
#include "engine/fonts/fontconfig_locator.h"
#include "font_test_support.h"

namespace enginetest {

namespace {
const std::filesystem::path kDejaVuSansBold =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

BitmapTextFonts::BitmapTextFonts() {
  engine::TBitmapText::Shared().SetLocator(
      [](const std::string&, engine::TFontStyles style) -> std::optional<engine::TFontLocation> {
        return engine::TFontLocation{(style & engine::fsBold) ? kDejaVuSansBold : kDejaVuSans};
      });
}

// Puts back the system lookup, not whatever locator was set before.
BitmapTextFonts::~BitmapTextFonts() {
  engine::TBitmapText::Shared().SetLocator(engine::LocateSystemFont);
}

}  // namespace enginetest
