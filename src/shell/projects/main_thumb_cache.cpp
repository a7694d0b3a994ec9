#include "shell/projects/main_thumb_cache.h"

#include <sys/stat.h>

#include <exception>

namespace shell {

namespace fs = std::filesystem;

const platform::TBitmap32* TMainThumbCache::Get(const fs::path& file) {
  // One stat for both time and size: a repaint asks for every visible row.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    FEntries.erase(file.native());
    return nullptr;
  }
  const int64_t timeNs = int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  const int64_t size = status.st_size;
  const auto found = FEntries.find(file.native());
  if (found != FEntries.end() && found->second.TimeNs == timeNs && found->second.Size == size)
    return found->second.Picture.get();
  TEntry entry{timeNs, size, nullptr};
  try {
    entry.Picture = FLoader(file);
  } catch (const std::exception&) {
    // A store that cannot be read is drawn with the default picture, and not read again
    // until it changes.
  }
  TEntry& kept = FEntries.insert_or_assign(file.native(), std::move(entry)).first->second;
  return kept.Picture.get();
}

}  // namespace shell
