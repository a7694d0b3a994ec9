#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/bitmap32.h"

namespace shell {

// The main thumbnails of the listed project stores, kept by path and read again only when the
// file's modification time or size changed, so that repainting a list opens each store once.
// A file's time and size are looked at again only after kRecheck: a scroll repaints every
// visible row at each step, and a look per row would cost more than the reads themselves.
//
// The list shows each picture within kShownWidth x kShownHeight, and the loader decodes it no
// larger than that needs: the full size would cost its decode and its memory for every store of
// the folder.
//
//   TMainThumbCache cache([&](const fs::path& f) {
//     return manager.GetProjectMainThumb(f, TMainThumbCache::kShownWidth,
//                                        TMainThumbCache::kShownHeight);
//   });
//   const platform::TBitmap32* picture = cache.Get(file);  // nullptr: none
class TMainThumbCache {
 public:
  using TLoader = std::function<std::unique_ptr<platform::TBitmap32>(const std::filesystem::path&)>;
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::milliseconds kRecheck{1000};
  static constexpr int kShownWidth = 96;
  static constexpr int kShownHeight = 72;

  explicit TMainThumbCache(TLoader loader, TClock clock = std::chrono::steady_clock::now)
      : FLoader(std::move(loader)), FClock(std::move(clock)) {}
  TMainThumbCache(const TMainThumbCache&) = delete;
  TMainThumbCache& operator=(const TMainThumbCache&) = delete;

  // The file's picture; nullptr when the file is missing, has none or cannot be read. Valid
  // until the next Get of the same file or Clear.
  const platform::TBitmap32* Get(const std::filesystem::path& file);
  void Clear() { FEntries.clear(); }

 private:
  struct TEntry {
    int64_t TimeNs = 0;
    int64_t Size = 0;
    std::chrono::steady_clock::time_point Checked;
    std::unique_ptr<platform::TBitmap32> Picture;
  };

  TLoader FLoader;
  TClock FClock;
  std::unordered_map<std::string, TEntry> FEntries;  // by the path's text
};

}  // namespace shell
