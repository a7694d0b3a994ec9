#include "album/document/undo_import.h"

#include <filesystem>

#include "album/document/document.h"
#include "album/document/undo_copy.h"

namespace album {

std::string ImportUndoCopy(TDocument& document, const std::string& fileName) {
  std::error_code error;
  if (fileName.empty() || !std::filesystem::exists(UndoCopyPath(fileName), error)) return {};
  return document.ImportImageFile(UndoCopyPath(fileName).string(), false, false).WorkingPath;
}

}  // namespace album
