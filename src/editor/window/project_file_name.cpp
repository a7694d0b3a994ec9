/*
 * Judges a name as it was typed and never alters it.
 */
#include "editor/window/project_file_name.h"

#include <string_view>

namespace editor {

namespace {

constexpr std::string_view kForbidden = "\"*/:<>?\\|";

bool AtEdge(char c) { return c == ' ' || c == '.'; }

}  // namespace

std::string TProjectFileName::Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool TProjectFileName::IsValid(const std::string& name) {
  const std::string trimmed = Trimmed(name);
  // An empty or all-blank name stops at the first test, so front() and back() have a character to
  // read. The edges are those of the untrimmed name: " a" is refused.
  if (trimmed.empty() || AtEdge(name.front()) || AtEdge(name.back())) return false;
  for (const char c : name) {
    // Where char is signed, bytes above 127 would be negative and count as below 32.
    const auto code = static_cast<unsigned char>(c);
    if (code < 32 || kForbidden.find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace editor
