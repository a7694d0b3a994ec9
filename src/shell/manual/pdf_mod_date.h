#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace shell {

// The modification date of a PDF's document information ("ModDate") as the file writes it,
// e.g. "D:20240131120000+01'00'": the manual's version is this text, compared as text, and a
// PDF library hands back only a date value, which loses the text's form. Reads the trailer's
// /Info reference (the last one: incremental updates append) and that object's dictionary.
class TPdfModDate {
 public:
  // Empty when the file has none or cannot be read.
  static std::string Read(const std::filesystem::path& file);
  // The same over the file's bytes.
  static std::string FromBytes(std::string_view pdf);

  // Files past this are not read whole; the manual is a few megabytes.
  static constexpr size_t kMaxBytes = size_t{256} << 20;
};

}  // namespace shell
