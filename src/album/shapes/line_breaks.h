#pragma once

#include <string>

namespace album {

// The text with every line break in the stored form, CR LF: the editors give LF, and a text
// stored as it came would change its file's form.
std::string WithCrLf(const std::string& text);

}  // namespace album
