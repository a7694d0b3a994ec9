#pragma once

#include <filesystem>
#include <string>

namespace album {

class TDocument;

// Undo copies of pictures, kept before a picture is replaced, cleared, swapped away or deleted so
// that undo finds it after its working file has gone. A copy lives in
// "undofiles/<key>/UNDO_<file name>" under the package temporary folder, where the key names the
// picture's folder: two pictures of the same name from different folders keep their own copies.
// A copy is a hard link to the picture (a byte copy across file systems), so keeping one costs no
// copy of the photo. A relative file name is taken under base (the album's working folder).
//
//   KeepUndoCopy(frame.FileName(), document.WorkFolder());
//   ...
//   const std::string working = RestoreUndoCopy(document, recordedFileName);
std::filesystem::path UndoCopyPath(const std::string& fileName, const std::filesystem::path& base);
// A copy that fails costs only that undo: an older copy stays whole and nothing is raised.
void KeepUndoCopy(const std::string& fileName, const std::filesystem::path& base);
// Imports the undo copy of fileName into the document's working folder and answers the working
// name; empty when there is no copy or it cannot be imported.
std::string RestoreUndoCopy(TDocument& document, const std::string& fileName);

}  // namespace album
