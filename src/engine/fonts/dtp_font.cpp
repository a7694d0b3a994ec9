/*
 * Fills a font's glyph cache from two sources: the record in a font file and the face, opened on
 * demand. GetGlyph looks in the cache first, then goes through HasFace and Realize to LoadGlyph,
 * which needs an open face. Glyphs already stored are therefore served without a face.
 * LoadFromStream and SaveToStream must keep the same field order.
 */
#include "engine/fonts/dtp_font.h"

#include "engine/fonts/font_error.h"
#include "engine/fonts/font_file_reader.h"
#include "engine/fonts/font_file_writer.h"
#include "platform/cp1252.h"

namespace engine {

TdtpFont::TdtpFont(std::shared_ptr<const TGlyphEngine> engine)
    : FEngine(std::move(engine)), FMissingGlyph(this) {}

void TdtpFont::Realize() {
  if (FFontHandle) return;
  std::string ansi;
  // The converted name only tests that Windows-1252 can hold it; the face is looked up by the
  // UTF-8 name.
  if (!platform::TryUtf8ToCp1252(FName, ansi)) {
    throw EFontError("Conversion from string to PAnsiChar failed!");
  }
  FFontHandle = FEngine->OpenFace(FName, FStyle);
  // For a font read from a file, these replace the stored ascent and descent once a missing glyph
  // opens the face.
  FAscent = FFontHandle->Ascent();
  FDescent = FFontHandle->Descent();
}

const TdtpGlyph& TdtpFont::GetGlyph(uint16_t code) {
  if (const TdtpGlyph* glyph = FGlyphs.FindGlyph(code)) return *glyph;
  if (!HasFace()) return FMissingGlyph;
  auto glyph = std::make_unique<TdtpGlyph>(this);
  glyph->SetCharCode(code);
  LoadGlyph(*glyph);
  return *FGlyphs.Items(FGlyphs.Add(std::move(glyph)));
}

bool TdtpFont::HasFace() {
  if (FFontHandle) return true;
  if (FFaceMissing) return false;
  try {
    Realize();
    return true;
  } catch (const EFontError&) {
    // Asked once: the lookup is slow, and no face appears while the document is open.
    FFaceMissing = true;
    return false;
  }
}

void TdtpFont::LoadGlyph(TdtpGlyph& glyph) {
  std::vector<TOutlineBuilder::TContour> contours;
  glyph.SetMetrics(FFontHandle->LoadGlyph(glyph.CharCode(), contours));
  // A glyph without contours, such as a space, keeps its metrics and gets no outline.
  if (contours.empty()) return;
  auto outline = std::make_unique<platform::TPolygon32>();
  for (const TOutlineBuilder::TContour& contour : contours) outline->AddContour(contour);
  glyph.SetOutline(std::move(outline));
}

void TdtpFont::LoadFromStream(TFontFileReader& reader) {
  const int32_t length = reader.ReadInt32();
  FName = length > 0 ? platform::Cp1252ToUtf8(reader.ReadBytes(static_cast<size_t>(length))) : "";
  FStyle = reader.ReadByte();
  FAscent = reader.ReadInt32();
  FDescent = reader.ReadInt32();
  FRefCount = reader.ReadInt32();
  const size_t count = reader.ReadCount(TdtpGlyph::kMinRecordSize);
  for (size_t i = 0; i < count; ++i) {
    auto glyph = std::make_unique<TdtpGlyph>(this);
    glyph->LoadFromStream(reader);
    // Tested before adding, so a code that occurs twice in a record is rejected.
    if (FGlyphs.FindGlyph(glyph->CharCode())) TFontFileReader::Corrupt();
    FGlyphs.Add(std::move(glyph));
  }
}

void TdtpFont::SaveToStream(TFontFileWriter& writer) const {
  const std::string name = platform::Utf8ToCp1252(FName);
  // The length counts Windows-1252 bytes, not UTF-8 ones: "Café" takes 5 bytes in FName but is
  // written as 4.
  writer.WriteInt32(static_cast<int32_t>(name.size()));
  writer.WriteBytes(name);
  writer.WriteByte(FStyle);
  writer.WriteInt32(FAscent);
  writer.WriteInt32(FDescent);
  writer.WriteInt32(FRefCount);
  writer.WriteInt32(FGlyphs.Count());
  for (int i = 0; i < FGlyphs.Count(); ++i) FGlyphs.Items(i)->SaveToStream(writer);
}

}  // namespace engine
