#pragma once

#include <string>
#include <string_view>

namespace editor {

// The editor window's own texts (the toolbox's caption, undo and redo captions, the shape menu)
// in the user's language.
std::string EditorWindowText(std::string_view key);

}  // namespace editor
