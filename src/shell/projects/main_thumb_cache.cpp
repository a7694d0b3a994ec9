#include "shell/projects/main_thumb_cache.h"

#include <sys/stat.h>

#include <exception>

namespace shell {

namespace fs = std::filesystem;

const platform::TBitmap32* TMainThumbCache::Get(const fs::path& file) {
  const auto now = FClock();
  const auto found = FEntries.find(file.native());
  if (found != FEntries.end() && now - found->second.Checked < kRecheck)
    return found->second.Picture.get();
  // One stat for both time and size.
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    if (found != FEntries.end()) FEntries.erase(found);
    return nullptr;
  }
  const int64_t timeNs = int64_t(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
  const int64_t size = status.st_size;
  if (found != FEntries.end() && found->second.TimeNs == timeNs && found->second.Size == size) {
    found->second.Checked = now;
    return found->second.Picture.get();
  }
  TEntry entry{timeNs, size, now, nullptr};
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
