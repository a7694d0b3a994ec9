#pragma once

#include <string>
#include <string_view>

namespace editor {

// The property frame's own texts (undo step names, titles, list entries) in the user's language.
std::string PropertyFrameText(std::string_view key);

}  // namespace editor
