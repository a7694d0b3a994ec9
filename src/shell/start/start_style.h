#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/color32.h"

namespace foundation {
class TUserProtection;
}

namespace shell {

// A plain 0xRRGGBB colour.
using TRgb = uint32_t;

// The start page's look and addresses, "style.txt" in the resources folder: the pagers'
// colours, the start page address and the suggestion mailbox. Colours are stored in the class
// library's format (blue in the high byte) and kept here as plain RGB.
struct TStartStyle {
  int Preset = 3;                      // [COLORS] PRESEL: the styler's style is Preset + 1
  TRgb ColorFrom = 0xE9F1FA;           // [COLORS] COLORFROM
  TRgb ColorTo = 0xC7D8ED;             // [COLORS] COLORTO
  TRgb ColorFrame = 0x8DB2E3;          // [COLORS] COLORFRAME
  std::optional<TRgb> ColorTabBorder;  // [COLORS] COLORTABBORDER, only when present
  TRgb ColorBackground = 0xBFDBFF;     // [COLORS] COLORBACKGROUND
  TRgb BackColorFrom2 = 0xE9F1FA;      // [COLORS] 2_BACKCOLORFROM
  TRgb BackColorTo2 = 0xC7D8ED;        // [COLORS] 2_BACKCOLORTO
  std::string StartUrl;                // [URL] URL1
  std::string BrandUrl;                // [URL] BRAND: the site of "Ir a Memvia"
  std::string SuggestionMail;          // [EMAIL] EMAIL1, deciphered

  // A missing file gives the defaults; `defaultUrl` stands for a missing URL1 and BRAND. An EMAIL1
  // without "@" is the older logins' shift cipher and is opened with `protection`.
  static TStartStyle Read(const std::filesystem::path& file, const std::string& defaultUrl,
                          const foundation::TUserProtection& protection);

  // 0x00BBGGRR (the class library's colour, system colours resolved) as 0xRRGGBB.
  static TRgb ToRGBColor(platform::TColor color);
  // The suggestion address as stored: taken as it is with "@" (or empty), else deciphered.
  static std::string OpenMail(std::string_view stored,
                              const foundation::TUserProtection& protection);
};

}  // namespace shell
