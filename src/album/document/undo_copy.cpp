#include "album/document/undo_copy.h"

#include <exception>
#include <fstream>
#include <iterator>

#include "album/document/album_error.h"
#include "album/document/file_name_part.h"
#include "packages/package.h"
#include "platform/safe_file.h"

namespace album {
namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EAlbumError("Cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::filesystem::path UndoCopyPath(const std::string& fileName) {
  return packages::TPackage::GetTempDir() / "undofiles" / ("UNDO_" + FileNamePart(fileName));
}

void KeepUndoCopy(const std::string& fileName, const std::filesystem::path& base) {
  if (fileName.empty()) return;
  try {
    std::filesystem::path source = fileName;
    if (source.is_relative() && !base.empty()) source = base / source;
    if (!std::filesystem::is_regular_file(source)) return;
    const std::filesystem::path copy = UndoCopyPath(fileName);
    std::filesystem::create_directories(copy.parent_path());
    platform::SafeSaveFile(copy, ReadBytes(source));
  } catch (const std::exception&) {
  }
}

}  // namespace album
