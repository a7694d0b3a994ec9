#include "shell/projects/main_thumb_cache.h"

#include <exception>
#include <system_error>

namespace shell {

namespace fs = std::filesystem;

const platform::TBitmap32* TMainThumbCache::Get(const fs::path& file) {
  std::error_code error;
  const fs::file_time_type time = fs::last_write_time(file, error);
  const uintmax_t size = error ? 0 : fs::file_size(file, error);
  if (error) {
    FEntries.erase(file);
    return nullptr;
  }
  const auto found = FEntries.find(file);
  if (found != FEntries.end() && found->second.Time == time && found->second.Size == size)
    return found->second.Picture.get();
  TEntry entry{time, size, nullptr};
  try {
    entry.Picture = FLoader(file);
  } catch (const std::exception&) {
    // A store that cannot be read is drawn with the default picture, and not read again
    // until it changes.
  }
  TEntry& kept = FEntries.insert_or_assign(file, std::move(entry)).first->second;
  return kept.Picture.get();
}

}  // namespace shell
