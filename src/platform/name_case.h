#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Names (INI sections and keys, file names) compared as Windows compares them: the letters of
// Windows-1252 without regard to case ("FONTS.DAT" equals "Fonts.dat", "ÉTÉ" equals "été"). Text
// is UTF-8; a byte that is not part of valid UTF-8 counts as its Windows-1252 character.

// The lower-case form used for comparison (also a key for maps of names).
std::string FoldNameCase(std::string_view name);

bool SameNameNoCase(std::string_view a, std::string_view b);

// <0, 0 or >0 as a file browser orders names: without regard to case, and a run of digits by its
// number ("IMG_2" before "img_10").
int CompareNamesNaturally(std::string_view a, std::string_view b);

// <0, 0 or >0 by the folded code points.
int CompareNameNoCase(std::string_view a, std::string_view b);

// The entry of folder whose name equals name without regard to case: the exact name when it
// exists, else the smallest matching name; nothing when there is none or the folder
// cannot be read.
std::optional<std::filesystem::path> FindFileNoCase(const std::filesystem::path& folder,
                                                    std::string_view name);

}  // namespace platform
