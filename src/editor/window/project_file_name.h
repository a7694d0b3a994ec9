#pragma once

#include <string>

namespace editor {

// The file names the save dialog accepts.
class TProjectFileName {
 public:
  // After trimming not empty, neither beginning nor ending with a blank or a ".", and without
  // the characters 0 to 31 and " * / : < > ? \ | (characters above 127 are allowed).
  static bool IsValid(const std::string& name);
  // Blanks removed at both ends.
  static std::string Trimmed(const std::string& text);
};

}  // namespace editor
