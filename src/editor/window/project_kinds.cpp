/*
 * Tells a file's kind from its extension alone, without opening it, against the extensions that
 * the package classes supply.
 */
#include "editor/window/project_kinds.h"

#include <algorithm>
#include <cctype>

#include "packages/project_package.h"
#include "packages/resource_package.h"

namespace editor {

bool TProjectKinds::SameName(const std::string& a, const std::string& b) {
  // Names of different length are unequal, so ".NVC" matches ".nvc" but not ".nvc2". The bytes are
  // taken as unsigned char because toupper is undefined for other negative values.
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::toupper(x) == std::toupper(y); });
}

bool TProjectKinds::IsOldProject(const std::filesystem::path& file) {
  return SameName(file.extension().string(), packages::TNVC::GetExt());
}

bool TProjectKinds::IsProjectStore(const std::filesystem::path& file) {
  return SameName(file.extension().string(), packages::TNVC::GetProjectExt());
}

bool TProjectKinds::IsAlbumArchive(const std::filesystem::path& file) {
  const std::string extension = file.extension().string();
  return packages::TNVB::IsExt2(extension) || packages::TNVB::IsCompiledExt(extension);
}

}  // namespace editor
