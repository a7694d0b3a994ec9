#pragma once

#include <string_view>
#include <vector>

namespace foundation {

// The sections of the language file that the program's windows read, one per window with a
// translator: a language is the program's only when the file carries all of them in it.
const std::vector<std::string_view>& TranslatedWindows();

}  // namespace foundation
