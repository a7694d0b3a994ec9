#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/fonts/dtp_glyph.h"
#include "engine/fonts/dtp_glyph_list.h"
#include "engine/fonts/font_style.h"
#include "engine/fonts/glyph_engine.h"

namespace engine {

class TFontFileReader;
class TFontFileWriter;

// One outline font of one face and style at an em of 1000 glyph units. Glyphs are taken from the
// face once, on first use, and kept; a font read from a font file opens its face only when a
// glyph it lacks is asked for.
class TdtpFont {
 public:
  // The smallest stored font: name length, style, ascent, descent, reference and glyph count.
  static constexpr size_t kMinRecordSize = 4 + 1 + 4 * 4;

  explicit TdtpFont(std::shared_ptr<const TGlyphEngine> engine);

  const std::string& Name() const { return FName; }
  void SetName(const std::string& v) { FName = v; }
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles v) { FStyle = v; }
  int32_t Ascent() const { return FAscent; }
  int32_t Descent() const { return FDescent; }
  int32_t RefCount() const { return FRefCount; }
  void SetRefCount(int32_t v) { FRefCount = v; }
  const TdtpGlyphList& Glyphs() const { return FGlyphs; }

  // Opens the face when it is not open yet and takes its ascent and descent. Raises EFontError
  // "Conversion from string to PAnsiChar failed!" for a name Windows-1252 cannot hold and
  // "Unable to create font with name ..." when there is no face.
  void Realize();
  // The cached glyph, loaded from the face on first use. Without a face (a font read from a font
  // file on a machine that lacks it) a glyph not stored is drawn as nothing and not kept, so that
  // the font file never stores it empty.
  const TdtpGlyph& GetGlyph(uint16_t code);
  double GetLineHeight(double size) const { return (FAscent + FDescent) * size / 1000; }

  void LoadFromStream(TFontFileReader& reader);
  void SaveToStream(TFontFileWriter& writer) const;

 private:
  // Realizes the face unless that failed before; whether it is open.
  bool HasFace();
  void LoadGlyph(TdtpGlyph& glyph);

  std::shared_ptr<const TGlyphEngine> FEngine;
  std::unique_ptr<TGlyphFace> FFontHandle;
  TdtpGlyphList FGlyphs;
  std::string FName;
  TFontStyles FStyle = 0;
  int32_t FAscent = 0;
  int32_t FDescent = 0;
  int32_t FRefCount = 0;
  bool FFaceMissing = false;
  TdtpGlyph FMissingGlyph;
};

}  // namespace engine
