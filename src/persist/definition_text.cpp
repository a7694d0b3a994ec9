/*
 * Converts single values between the program's types and the text or integer forms of the album
 * definition, mostly in pairs of a writer and a reader. Readers come in two kinds: the Parse
 * functions for flags and singles raise on bad text, while the Or functions give the caller's
 * fallback. The functions keep no state and can be called in any order.
 */
#include "persist/definition_text.h"

#include <array>

#include "foundation/lang/locale_numbers.h"
#include "persist/persist_error.h"
#include "platform/color.h"
#include "platform/name_case.h"
#include "platform/number_text.h"

namespace persist::definition_text {
namespace {

// Where the definition's system colours keep their index.
constexpr uint32_t kStoredSystemColorBase = 0xFF000000u;
// Keeps the low byte, which is all of a system colour that goes into the definition.
constexpr uint32_t kSystemColorIndex = 0xFFu;

// The position is the index into this table for both the writer and the reader, so reordering the
// entries would change the meaning of stored files.
constexpr std::array<const char*, 4> kPageNumberPositions = {"none", "bottomleft", "bottomright",
                                                             "bottomcenter"};

// Copies the text between matches and puts the replacement in place of each one. The search goes
// on behind the match in the source, so inserted text is not scanned again. The searched text must
// not be empty, or start would never advance.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

}  // namespace

std::string FlagText(bool value) { return value ? "-1" : "0"; }

// On failure value is left as it was. The words are tried first, then the text is read as a
// number.
bool TryParseFlag(std::string_view text, bool& value) {
  if (platform::SameNameNoCase(text, "true")) {
    value = true;
    return true;
  }
  if (platform::SameNameNoCase(text, "false")) {
    value = false;
    return true;
  }
  float number = 0;
  if (!foundation::TryLocaleStrToSingle(text, number)) return false;
  // A fraction counts too: "0.5" is true, "0" and "0.0" are false.
  value = number != 0;
  return true;
}

bool ParseFlag(std::string_view text) {
  bool value = false;
  if (!TryParseFlag(text, value))
    throw platform::EConvertError("'" + std::string(text) + "' is not a valid boolean value");
  return value;
}

bool FlagOr(std::string_view text, bool fallback) {
  bool value = fallback;
  return TryParseFlag(text, value) ? value : fallback;
}

std::string SingleText(float value) { return platform::FloatToText(static_cast<double>(value)); }

float ParseSingle(std::string_view text) {
  return static_cast<float>(foundation::LocaleStrToFloat(text));
}

float SingleOr(std::string_view text, float fallback) {
  return foundation::LocaleStrToSingleDef(text, fallback);
}

int32_t IntegerOr(std::string_view text, int32_t fallback) {
  return platform::ParseIntDef(text, fallback);
}

std::string BareFileName(std::string_view stored) {
  const size_t slash = stored.find_last_of("\\/");
  // Both separators count, whichever comes last: "a/b\c.jpg" gives "c.jpg". A name that ends in a
  // separator gives an empty result.
  const std::string_view bare = slash == std::string_view::npos ? stored : stored.substr(slash + 1);
  if (bare == "." || bare == "..")
    throw EPersistError("Nombre de archivo no válido: " + std::string(stored));
  return std::string(bare);
}

std::string FileTitle(std::string_view stored) {
  std::string bare = BareFileName(stored);
  const size_t dot = bare.rfind('.');
  // Only the last extension goes, so "a.b.jpg" becomes "a.b". A dot in first place is kept, so
  // ".png" does not become an empty title.
  if (dot != std::string::npos && dot > 0) bare.resize(dot);
  return bare;
}

std::string JoinSourceLines(std::string_view text) { return ReplaceAll(text, "\r\n", "#$#"); }
std::string SplitSourceLines(std::string_view stored) { return ReplaceAll(stored, "#$#", "\r\n"); }
std::string JoinCalendarLines(std::string_view text) { return ReplaceAll(text, "\r", "$"); }
std::string SplitCalendarLines(std::string_view stored) { return ReplaceAll(stored, "$", "\r"); }

// System colour 5 becomes 0xFF000005, which is -16777211 as a signed integer; the sign is what
// ColorOfValue tells the two kinds apart by.
int32_t ColorValue(platform::TColor color) {
  if ((color & platform::kSystemColorBase) == 0) return static_cast<int32_t>(color);
  return static_cast<int32_t>(kStoredSystemColorBase | (color & kSystemColorIndex));
}

// For -16777211 the low byte is 5, so the result is system colour 5 again.
platform::TColor ColorOfValue(int32_t value) {
  const auto color = static_cast<platform::TColor>(value);
  if (value >= 0) return color;
  return platform::kSystemColorBase | (color & kSystemColorIndex);
}

std::string PageNumberPositionText(uint8_t position) {
  return position < kPageNumberPositions.size() ? kPageNumberPositions[position] : "?";
}

// The match is exact, including case. The "?" written for a position out of range is in no table
// entry and reads back as 0.
uint8_t ParsePageNumberPosition(std::string_view text) {
  for (size_t i = 0; i < kPageNumberPositions.size(); ++i)
    if (text == kPageNumberPositions[i]) return static_cast<uint8_t>(i);
  return 0;
}

// Memory value 2 is written "1" and 1 is written "2"; ParseVAlign swaps them back. Any other value
// becomes "0".
std::string VAlignText(int32_t value) { return value == 2 ? "1" : value == 1 ? "2" : "0"; }

int32_t ParseVAlign(std::string_view text) { return text == "1" ? 2 : text == "2" ? 1 : 0; }

}  // namespace persist::definition_text
