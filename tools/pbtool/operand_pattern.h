#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace pbtool {

// The operand counts a command takes, read from its usage text: each "[" opens a further optional
// step ("FILE [NAME]" takes 1 or 2, "INDEX FILE H V AUTO [LEFT RIGHT]" 5 or 7) and a word that
// ends in "..." may repeat ("FILE [PAGE...]" takes 1 or more).
class TOperandPattern {
 public:
  explicit TOperandPattern(std::string_view text);

  bool Accepts(size_t count) const;

 private:
  std::vector<size_t> FCounts;  // the counts at which a step may end, ascending
  bool FRepeats = false;
};

}  // namespace pbtool
