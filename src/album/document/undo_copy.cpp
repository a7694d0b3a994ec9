#include "album/document/undo_copy.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>

#include "album/document/album_error.h"
#include "album/document/document.h"
#include "album/document/file_name_part.h"
#include "packages/package.h"
#include "platform/file_ops.h"
#include "platform/safe_file.h"

namespace album {
namespace fs = std::filesystem;
namespace {

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw EAlbumError("Cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Resolve(const std::string& fileName, const fs::path& base) {
  fs::path source = fileName;
  if (source.is_relative() && !base.empty()) source = base / source;
  return fs::absolute(source).lexically_normal();
}

// FNV-1a of everything before the file-name part, which also tells apart a stored Windows name
// ("ima_src\b.jpg") from a file of its file-name part in the same folder.
std::string FolderKey(const std::string& resolved, const std::string& name) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i + name.size() < resolved.size(); ++i) {
    hash ^= static_cast<unsigned char>(resolved[i]);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// The link goes in under a temporary name and is renamed over an older copy, so that a failure
// leaves the older copy whole.
void LinkOver(const fs::path& source, const fs::path& copy) {
  platform::TFileOps& ops = platform::FileOps();
  const fs::path temp = copy.parent_path() / (".link-" + platform::RandomNameSuffix(12));
  try {
    ops.Link(source, temp);
    platform::SyncPath(copy.parent_path());
    ops.Rename(temp, copy);
    platform::SyncPath(copy.parent_path());
  } catch (...) {
    ops.Remove(temp);
    throw;
  }
}

}  // namespace

fs::path UndoCopyPath(const std::string& fileName, const fs::path& base) {
  const std::string name = FileNamePart(fileName);
  return packages::TPackage::GetTempDir() / "undofiles" /
         FolderKey(Resolve(fileName, base).string(), name) / ("UNDO_" + name);
}

void KeepUndoCopy(const std::string& fileName, const fs::path& base) {
  if (fileName.empty()) return;
  try {
    const fs::path source = Resolve(fileName, base);
    if (!fs::is_regular_file(source)) return;
    const fs::path copy = UndoCopyPath(fileName, base);
    fs::create_directories(copy.parent_path());
    try {
      LinkOver(source, copy);
    } catch (const platform::EFileWriteError& e) {
      if (e.Error() != EXDEV) throw;
      platform::SafeSaveFile(copy, ReadBytes(source));
    }
  } catch (const std::exception&) {
  }
}

std::string RestoreUndoCopy(TDocument& document, const std::string& fileName) {
  if (fileName.empty()) return {};
  std::error_code error;
  const fs::path copy = UndoCopyPath(fileName, document.WorkFolder());
  if (!fs::is_regular_file(copy, error)) return {};
  document.RecallImageSource(fileName);
  const TDocument::TImportedImage image = document.ImportImageFile(copy.string(), false, false);
  return image.ErrorText.empty() ? image.WorkingPath : std::string();
}

}  // namespace album
