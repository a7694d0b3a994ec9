/*
 * Points a glyph engine at three fixed font files by exact family name, and swaps fontconfig's
 * current configuration for an empty one while a guard object lives.
 */
#include "font_test_support.h"

#include <fontconfig/fontconfig.h>

namespace enginetest {

std::shared_ptr<engine::TGlyphEngine> TestGlyphEngine() {
  auto engine = std::make_shared<engine::TGlyphEngine>();
  engine->SetLocator(
      [](const std::string& name, engine::TFontStyles) -> std::optional<engine::TFontLocation> {
        if (name == "DejaVu Sans") return engine::TFontLocation{kDejaVuSans};
        if (name == "Liberation Serif") return engine::TFontLocation{kLiberationSerif};
        if (name == "Nimbus Sans") return engine::TFontLocation{kNimbusSansCff};
        return std::nullopt;
      });
  return engine;
}

NoSystemFonts::NoSystemFonts() {
  FcInit();
  // The extra reference keeps the replaced configuration alive until the destructor can put it
  // back.
  FSaved = FcConfigReference(nullptr);
  FcConfig* empty = FcConfigCreate();
  FcConfigSetCurrent(empty);
  FcConfigDestroy(empty);  // the current configuration holds it
}

NoSystemFonts::~NoSystemFonts() {
  FcConfigSetCurrent(FSaved);
  FcConfigDestroy(FSaved);
}

}  // namespace enginetest
