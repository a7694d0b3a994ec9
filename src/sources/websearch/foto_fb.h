#pragma once

#include <memory>
#include <string>

#include "platform/bitmap32.h"

namespace sources {

// One result of the web photo search.
class TFoto_FB {
 public:
  // The feed's thumbnails are small; a larger answer is refused.
  static constexpr size_t kMaxThumbnailBytes = size_t{4} << 20;
  static constexpr int kConnectTimeoutMs = 10000;
  static constexpr int kReceiveTimeoutMs = 20000;

  explicit TFoto_FB(std::string name) : Name(std::move(name)) {}

  // The thumbnail fetched from ThumbnailAddress and decoded; raises on a network or decoding
  // error.
  std::unique_ptr<platform::TBitmap32> DownloadBitmap() const;

  std::string Name;  // the result's index
  std::string ThumbnailAddress;
  std::string PhotoAddress;
  std::string LocalThumbnail;
};

}  // namespace sources
