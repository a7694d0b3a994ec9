/*
 * Splits paths by plain text search, without asking the file system. The extension functions build
 * on NameStart too, so a dot in a folder name is never taken for an extension.
 */
#include "album/document/file_name_part.h"

#include "album/document/album_error.h"

namespace album {
namespace {

// A path that ends in a separator gives its own length, hence an empty name.
size_t NameStart(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

// In "a.b/c" the dot lies before the name, so the extension is empty; in ".jpg" the whole name is
// the extension.
size_t ExtStart(std::string_view path) {
  const size_t dot = path.rfind('.');
  return dot == std::string_view::npos || dot < NameStart(path) ? path.size() : dot;
}

}  // namespace

bool NamesAFile(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  return !name.empty() && name != "." && name != "..";
}

std::string FileNamePart(std::string_view path) {
  if (!NamesAFile(path)) throw EAlbumError("no file name in \"" + std::string(path) + "\"");
  return std::string(path.substr(NameStart(path)));
}

std::string ChangeFileExt(std::string_view name, std::string_view extension) {
  return std::string(name.substr(0, ExtStart(name))) + std::string(extension);
}

std::string FileExtOf(std::string_view name) { return std::string(name.substr(ExtStart(name))); }

}  // namespace album
