#pragma once

#include <string>
#include <string_view>

namespace editor {

// The property frame's texts (the text panels' undo captions and messages, the names of two
// button pictures) by translation key, in the user's language.
std::string TextEditText(std::string_view key);

}  // namespace editor
