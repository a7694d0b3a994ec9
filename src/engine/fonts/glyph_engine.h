#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/fonts/font_location.h"
#include "engine/fonts/font_style.h"
#include "engine/fonts/glyph_face.h"

namespace engine {

// Opens outline faces by family name and style through one FreeType library. Where a name is
// found is the locator's business: fontconfig by default, a fixed table of files in tests.
class TGlyphEngine {
 public:
  using TFontLocator =
      std::function<std::optional<TFontLocation>(const std::string& name, TFontStyles style)>;

  TGlyphEngine();

  void SetLocator(TFontLocator locator) { FLocator = std::move(locator); }

  // Raises EFontError "Unable to create font with name ..." when no face can be opened.
  std::unique_ptr<TGlyphFace> OpenFace(const std::string& name, TFontStyles style) const;

 private:
  std::shared_ptr<FT_LibraryRec_> FLibrary;
  TFontLocator FLocator;
};

}  // namespace engine
