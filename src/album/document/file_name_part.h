#pragma once

#include <string>
#include <string_view>

namespace album {

// The file-name part of a stored or given path, split on both "\" and "/" (stored names come
// from Windows). Raises EAlbumError for a path that names no file ("", ".", ".."), so that a
// name taken from a file or an INI entry never leaves the folder it is joined to.
std::string FileNamePart(std::string_view path);
// False for the paths FileNamePart refuses: frames without a picture ask it often, and a throw
// costs far more than the question.
bool NamesAFile(std::string_view path);

// The name with its extension (from the last "." of the file-name part) replaced; a name
// without one gets the extension appended.
std::string ChangeFileExt(std::string_view name, std::string_view extension);
// The extension of the file-name part with its dot; empty when it has none.
std::string FileExtOf(std::string_view name);

}  // namespace album
