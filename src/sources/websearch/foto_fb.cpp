/*
 * Fetches a thumbnail within fixed time and size limits (4 << 20 is 4194304 bytes) and decodes it
 * from memory; an exception from either step goes to the caller, and the unfinished bitmap is
 * freed.
 */
#include "sources/websearch/foto_fb.h"

#include <vector>

#include "foundation/images/image_files.h"
#include "foundation/soap/http_get.h"
#include "platform/memory_stream.h"

namespace sources {

std::unique_ptr<platform::TBitmap32> TFoto_FB::DownloadBitmap() const {
  const std::string bytes = foundation::HttpGet(ThumbnailAddress, kConnectTimeoutMs,
                                                kReceiveTimeoutMs, kMaxThumbnailBytes);
  platform::TMemoryStream stream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
  auto bitmap = std::make_unique<platform::TBitmap32>();
  foundation::LoadStreamToBitmap32(&stream, *bitmap, false);
  return bitmap;
}

}  // namespace sources
