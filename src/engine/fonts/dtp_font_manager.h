#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/fonts/dtp_font.h"
#include "engine/fonts/font_style.h"
#include "engine/fonts/glyph_engine.h"
#include "platform/stream.h"

namespace engine {

// The list keeps the fonts; holders share them, so a font dropped from the list by its stored
// count stays valid for whoever still holds it.
using TdtpFontList = std::vector<std::shared_ptr<TdtpFont>>;

// A document's outline fonts, counted by their holders and written to and read from the font
// file ("FNT").
class TdtpFontManager {
 public:
  TdtpFontManager();
  explicit TdtpFontManager(std::shared_ptr<TGlyphEngine> engine);

  const TdtpFontList& Fonts() const { return FFonts; }
  TGlyphEngine& Engine() { return *FEngine; }

  // The font of name and style for a holder that held previous before: nullptr for an empty
  // name (previous stays counted); previous itself when it matches; otherwise previous is
  // released (fonts no longer counted leave the list) and the listed font is counted, or a new
  // one is made of the face the glyph engine finds for the name. Where no face can be opened
  // (none installed), a listed font stands in, of the name in another style first: the glyphs
  // a document embeds. nullptr when there is none either: the holder draws no text.
  std::shared_ptr<TdtpFont> AcquireFont(const std::string& name, TFontStyles style,
                                        const std::shared_ptr<TdtpFont>& previous);

  // The font file of every listed font, in list order.
  void SaveToStream(platform::TStream& stream) const;
  // Reads a font file and appends its fonts, all or none: raises EFontError for a wrong magic
  // or version ("Font file is corrupt or incorrect", "Font file has unknown version") and for
  // a file that ends early or holds inconsistent counts.
  void LoadFromStream(platform::TStream& stream);

 private:
  std::shared_ptr<TdtpFont> Listed(const std::string& name, TFontStyles style) const;
  // Listed with a count of 0; nullptr when no face can be opened.
  std::shared_ptr<TdtpFont> Opened(const std::string& name, TFontStyles style);
  std::shared_ptr<TdtpFont> StandIn(const std::string& name) const;
  void Release(TdtpFont& font);

  std::shared_ptr<TGlyphEngine> FEngine;
  TdtpFontList FFonts;
};

}  // namespace engine
