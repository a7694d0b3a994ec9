#include "engine/fonts/dtp_font_manager.h"

#include <algorithm>

#include "engine/fonts/font_error.h"
#include "engine/fonts/font_file_reader.h"
#include "engine/fonts/font_file_writer.h"

namespace engine {
namespace {

constexpr char kMagic[] = "FNT";
constexpr uint16_t kVersion = 256;

}  // namespace

TdtpFontManager::TdtpFontManager() : TdtpFontManager(std::make_shared<TGlyphEngine>()) {}

TdtpFontManager::TdtpFontManager(std::shared_ptr<TGlyphEngine> engine)
    : FEngine(std::move(engine)) {}

std::shared_ptr<TdtpFont> TdtpFontManager::AcquireFont(const std::string& name, TFontStyles style,
                                                       const std::shared_ptr<TdtpFont>& previous) {
  if (name.empty()) return nullptr;
  if (previous && previous->Name() == name && previous->Style() == style) return previous;
  std::shared_ptr<TdtpFont> font = Listed(name, style);
  if (!font) font = Opened(name, style);
  if (!font) font = StandIn(name);
  // Counted before previous is released, which may be the same font.
  if (font) font->SetRefCount(font->RefCount() + 1);
  if (previous) Release(*previous);
  return font;
}

std::shared_ptr<TdtpFont> TdtpFontManager::Listed(const std::string& name,
                                                  TFontStyles style) const {
  for (const std::shared_ptr<TdtpFont>& font : FFonts)
    if (font->Name() == name && font->Style() == style) return font;
  return nullptr;
}

std::shared_ptr<TdtpFont> TdtpFontManager::Opened(const std::string& name, TFontStyles style) {
  auto font = std::make_shared<TdtpFont>(FEngine);
  font->SetName(name);
  font->SetStyle(style);
  try {
    // Realized before it is listed, so a face that cannot be made leaves no font behind.
    font->Realize();
  } catch (const EFontError&) {
    return nullptr;
  }
  FFonts.push_back(font);
  return font;
}

std::shared_ptr<TdtpFont> TdtpFontManager::StandIn(const std::string& name) const {
  for (const std::shared_ptr<TdtpFont>& font : FFonts)
    if (font->Name() == name) return font;
  return FFonts.empty() ? nullptr : FFonts.front();
}

void TdtpFontManager::Release(TdtpFont& font) {
  font.SetRefCount(font.RefCount() - 1);
  // Sweeps the whole list, not just the released font: one loaded with a stored count of 0 also
  // goes at the first release.
  std::erase_if(FFonts, [](const std::shared_ptr<TdtpFont>& f) { return f->RefCount() <= 0; });
}

void TdtpFontManager::SaveToStream(platform::TStream& stream) const {
  TFontFileWriter writer;
  writer.WriteBytes(std::string_view(kMagic, 3));
  writer.WriteUInt16(kVersion);
  writer.WriteInt32(static_cast<int32_t>(FFonts.size()));
  for (const std::shared_ptr<TdtpFont>& font : FFonts) font->SaveToStream(writer);
  writer.FlushTo(stream);
}

void TdtpFontManager::LoadFromStream(platform::TStream& stream) {
  TFontFileReader reader(stream);
  if (reader.ReadBytes(3) != std::string_view(kMagic, 3)) TFontFileReader::Corrupt();
  if (reader.ReadUInt16() != kVersion) throw EFontError("Font file has unknown version");
  const size_t count = reader.ReadCount(TdtpFont::kMinRecordSize);
  // Fonts gather in a local list, so an exception partway through leaves FFonts unchanged.
  TdtpFontList read;
  read.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    auto font = std::make_shared<TdtpFont>(FEngine);
    font->LoadFromStream(reader);
    read.push_back(std::move(font));
  }
  // Appended without merging; when a name and style occur twice, Listed returns the earlier font.
  FFonts.insert(FFonts.end(), read.begin(), read.end());
}

}  // namespace engine
