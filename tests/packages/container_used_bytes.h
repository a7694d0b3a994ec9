#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "packages/container/free_space_manager.h"
#include "packages/container/page_file_manager.h"
#include "packages/container/sfs_huge_file.h"
#include "support/files.h"

namespace packages::testing {

// The bytes of a container of one part with its free pages blanked: what it uses. An update
// writes its new pages into pages free before it without keeping their old bytes, so after a
// rollback those may hold the update's bytes; nothing the container uses does.
inline std::string UsedContainerBytes(const std::filesystem::path& path) {
  std::string bytes = testsupport::ReadFileBytes(path);
  TPageFileManager pages(path, 0, "", "", "", false, 4096, 8, -1);
  const TFreeSpaceManager space(pages);
  const int64_t start = pages.File().StartOffset() + TSFSHugeFile::kPartHeaderSize;
  for (int32_t page = pages.FirstExtentPage(); page < pages.PageCount(); ++page) {
    const auto offset = static_cast<size_t>(start + pages.PageOffset(page));
    if (space.IsPageFree(page) && offset < bytes.size())
      std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                  std::min<size_t>(static_cast<size_t>(pages.PageSize()), bytes.size() - offset),
                  '\0');
  }
  return bytes;
}

}  // namespace packages::testing
