#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/color32.h"

// The value forms of the album definition: flags, numbers, file names and the separators that
// multi-line texts are stored with.
namespace persist::definition_text {

// "-1" or "0".
std::string FlagText(bool value);
// "-1"/"0", "True"/"False" (any case) or any number, non-zero being true.
bool TryParseFlag(std::string_view text, bool& value);
// Raises platform::EConvertError for text that is no flag.
bool ParseFlag(std::string_view text);
bool FlagOr(std::string_view text, bool fallback);

// A single as the platform's float-to-text writes it: widened to double, 15 significant digits.
std::string SingleText(float value);
// "." or "," as the decimal separator; raises platform::EConvertError for other text.
float ParseSingle(std::string_view text);
float SingleOr(std::string_view text, float fallback);
int32_t IntegerOr(std::string_view text, int32_t fallback);

// The file name alone: the part after the last "\" or "/". "." and ".." are refused with
// EPersistError, so a stored name never reaches outside the folder it is looked up in.
std::string BareFileName(std::string_view stored);
// The bare name without its extension.
std::string FileTitle(std::string_view stored);

// CR LF as "#$#" (source texts) and back.
std::string JoinSourceLines(std::string_view text);
std::string SplitSourceLines(std::string_view stored);
// Each CR as "$" (calendar day and month names) and back.
std::string JoinCalendarLines(std::string_view text);
std::string SplitCalendarLines(std::string_view stored);

// The definition's integer form of a colour: a system colour as its index under 0xFF000000 (the
// tooltip background clInfoBk is -16777192), any other value as it is.
int32_t ColorValue(platform::TColor color);
// The reverse: a negative value names the system colour of its low byte.
platform::TColor ColorOfValue(int32_t value);

// "none", "bottomleft", "bottomright", "bottomcenter" for 0..3, "?" past them; any other text
// reads as 0.
std::string PageNumberPositionText(uint8_t position);
uint8_t ParsePageNumberPosition(std::string_view text);

// The memo's vertical alignment swaps 1 and 2 on the way to the file and back.
std::string VAlignText(int32_t value);
int32_t ParseVAlign(std::string_view text);

}  // namespace persist::definition_text
