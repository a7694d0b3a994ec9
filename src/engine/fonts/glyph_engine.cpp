/*
 * Owns the FreeType library and turns a name and style into an open face: the locator finds the
 * file, TGlyphFace opens it.
 */
#include "engine/fonts/glyph_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/fonts/font_error.h"
#include "engine/fonts/fontconfig_locator.h"

namespace engine {
namespace {

std::shared_ptr<FT_LibraryRec_> NewLibrary() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) throw EFontError("Unable to start the font rasteriser");
  // Shared with every face opened, so the library is shut down only after the engine and the last
  // face are gone.
  return std::shared_ptr<FT_LibraryRec_>(library, [](FT_Library l) { FT_Done_FreeType(l); });
}

}  // namespace

TGlyphEngine::TGlyphEngine() : FLibrary(NewLibrary()), FLocator(LocateSystemFont) {}

std::unique_ptr<TGlyphFace> TGlyphEngine::OpenFace(const std::string& name,
                                                   TFontStyles style) const {
  const std::string failure = "Unable to create font with name \"" + name + "\"";
  const std::optional<TFontLocation> location = FLocator ? FLocator(name, style) : std::nullopt;
  if (!location) throw EFontError(failure);
  try {
    return std::make_unique<TGlyphFace>(FLibrary, *location);
  } catch (const EFontError&) {
    // Replaces the face's message, which speaks of a file, with one naming the font that was asked
    // for.
    throw EFontError(failure);
  }
}

}  // namespace engine
