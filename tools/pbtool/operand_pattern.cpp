/*
 * Reads a usage text word by word, keeping the running count wherever a bracket opens and at the
 * end; Accepts then looks a count up.
 */
#include "operand_pattern.h"

#include <algorithm>
#include <sstream>
#include <string>

namespace pbtool {

TOperandPattern::TOperandPattern(std::string_view text) {
  std::istringstream words{std::string(text)};
  size_t count = 0;
  for (std::string word; words >> word;) {
    const size_t opened = word.find_first_not_of('[');
    // For "FILE [NAME]" this keeps 1, and the end adds 2.
    if (opened != 0) FCounts.push_back(count);
    const std::string bare = word.substr(std::min(opened, word.size()));
    // For brackets alone npos + 1 wraps to 0, giving an empty name.
    const std::string name = bare.substr(0, bare.find_last_not_of(']') + 1);
    if (name.empty()) continue;
    ++count;
    FRepeats = FRepeats || name.ends_with("...");
  }
  FCounts.push_back(count);
  FCounts.erase(std::unique(FCounts.begin(), FCounts.end()), FCounts.end());
}

bool TOperandPattern::Accepts(size_t count) const {
  if (FRepeats && count > FCounts.back()) return true;
  return std::find(FCounts.begin(), FCounts.end(), count) != FCounts.end();
}

}  // namespace pbtool
