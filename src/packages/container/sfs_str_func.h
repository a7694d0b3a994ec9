#pragma once

#include <string_view>

namespace packages {

// Directory names are Windows-1252 bytes. Their order is fixed, the same on every machine: bytes
// compare by their upper-case form (the letters of Windows-1252, accented ones included), so two
// names that differ only in letter case are one name.
int CompareNames(std::string_view a, std::string_view b);
bool SameName(std::string_view a, std::string_view b);

// File masks: "*.*" and "*" match everything, "?" any one character, "*" any run. With
// caseInsensitive, two bytes also match when they differ by exactly 32 and their bitwise AND is
// above 64 (ASCII letters in either case, and a few pairs such as '[' and '{' as well).
bool MatchesMask(std::string_view name, std::string_view mask, bool caseInsensitive);

}  // namespace packages
