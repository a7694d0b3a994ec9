#pragma once

#include <string>
#include <string_view>

namespace editor {

// The property frame's texts of the text panels (undo captions, messages) by translation key,
// in the user's language.
std::string TextEditText(std::string_view key);

}  // namespace editor
