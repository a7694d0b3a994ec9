/*
 * Scans the text line by line for a case-sensitive prefix and returns what follows it. A line
 * holding just the key gives an empty string, which differs from no match: "id=" yields "", not
 * nullopt.
 */
#include "packages/key_line_value.h"

namespace packages {

std::optional<std::string> KeyLineValue(std::string_view text, std::string_view key, bool last) {
  std::optional<std::string> found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, key.size()) == key) {
      found = std::string(line.substr(key.size()));
      if (!last) break;
    }
    start = end + 1;
  }
  return found;
}

}  // namespace packages
