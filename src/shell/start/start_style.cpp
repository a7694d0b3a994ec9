/*
 * Reads the start page's colours, addresses and suggestion mailbox from an ini file into a
 * TStartStyle. Colours pass through ReadColor, which swaps their byte order, and the mailbox
 * passes through OpenMail, which deciphers it when needed.
 */
#include "shell/start/start_style.h"

#include "foundation/settings/user_protection.h"
#include "platform/color.h"
#include "platform/ini_file.h"

namespace shell {

namespace {

// The fallback is in the stored byte order too, because it goes through the same conversion as a
// value from the file.
TRgb ReadColor(const platform::TIniFile& file, const char* key, platform::TColor fallback) {
  return TStartStyle::ToRGBColor(
      platform::TColor(file.ReadInteger("COLORS", key, int32_t(fallback))));
}

}  // namespace

TRgb TStartStyle::ToRGBColor(platform::TColor color) {
  const platform::TColor rgb = platform::ColorToRGB(color);
  // Red and blue change places and green stays: 0xE3B28D becomes 0x8DB2E3, the frame default in
  // the struct.
  return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

std::string TStartStyle::OpenMail(std::string_view stored,
                                  const foundation::TUserProtection& protection) {
  // The "@" tells a plain address from a ciphered one, and an empty value has nothing to decipher.
  if (stored.empty() || stored.find('@') != std::string_view::npos) return std::string(stored);
  return protection.OpenLegacy(stored);
}

TStartStyle TStartStyle::Read(const std::filesystem::path& fileName, const std::string& defaultUrl,
                              const foundation::TUserProtection& protection) {
  const platform::TIniFile file(fileName);
  TStartStyle style;
  style.Preset = file.ReadInteger("COLORS", "PRESEL", 3);
  style.ColorFrom = ReadColor(file, "COLORFROM", 0xFAF1E9);
  style.ColorTo = ReadColor(file, "COLORTO", 0xEDD8C7);
  style.ColorFrame = ReadColor(file, "COLORFRAME", 0xE3B28D);
  // ReadColor returns a colour even for a missing key, so presence is tested first to keep the
  // optional empty.
  if (file.ValueExists("COLORS", "COLORTABBORDER"))
    style.ColorTabBorder = ReadColor(file, "COLORTABBORDER", 0);
  style.ColorBackground = ReadColor(file, "COLORBACKGROUND", 0xFFDBBF);
  style.BackColorFrom2 = ReadColor(file, "2_BACKCOLORFROM", 0xFAF1E9);
  style.BackColorTo2 = ReadColor(file, "2_BACKCOLORTO", 0xEDD8C7);
  style.StartUrl = file.ReadString("URL", "URL1", defaultUrl);
  style.BrandUrl = file.ReadString("URL", "BRAND", defaultUrl);
  style.SuggestionMail = OpenMail(file.ReadString("EMAIL", "EMAIL1", ""), protection);
  return style;
}

}  // namespace shell
