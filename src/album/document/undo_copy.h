#pragma once

#include <filesystem>
#include <string>

namespace album {

// The undo copy of a picture: "undofiles/UNDO_" + its file name under the package temporary
// folder, where undo finds the picture even after its working file has gone.
std::filesystem::path UndoCopyPath(const std::string& fileName);
// Copies the file there (a relative name is taken under base); a copy that fails costs only that
// undo, and an older copy stays whole.
void KeepUndoCopy(const std::string& fileName, const std::filesystem::path& base);

}  // namespace album
