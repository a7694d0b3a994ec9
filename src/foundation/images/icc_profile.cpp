#include "foundation/images/icc_profile.h"

#include <algorithm>
#include <exception>

#include "engine/raster/jpeg_support.h"
#include "foundation/images/tiff_files.h"
#include "platform/name_case.h"

namespace foundation {
namespace {

constexpr int kIccMarker = JPEG_APP0 + 2;
// "ICC_PROFILE\0", the chunk number and the chunk count come before the profile bytes.
constexpr unsigned kIccHeaderSize = 14;
constexpr unsigned kChunkCountAt = 13;

class TMarkerReader {
 public:
  explicit TMarkerReader(platform::TStream& stream) {
    FInfo.err = engine::InitJpegErrorManager(FError);
    jpeg_create_decompress(&FInfo);
    try {
      engine::SetJpegStreamSource(&FInfo, stream);
      jpeg_save_markers(&FInfo, kIccMarker, 0xFFFF);
      jpeg_read_header(&FInfo, TRUE);
    } catch (...) {
      jpeg_destroy_decompress(&FInfo);
      throw;
    }
  }
  ~TMarkerReader() { jpeg_destroy_decompress(&FInfo); }
  TMarkerReader(const TMarkerReader&) = delete;
  TMarkerReader& operator=(const TMarkerReader&) = delete;

  jpeg_saved_marker_ptr Markers() const { return FInfo.marker_list; }

 private:
  jpeg_error_mgr FError;
  jpeg_decompress_struct FInfo{};
};

}  // namespace

bool ReadJpegIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile) {
  const int64_t start = stream.Position();
  const TMarkerReader reader(stream);
  stream.SetPosition(start);
  bool found = false;
  for (jpeg_saved_marker_ptr m = reader.Markers(); m; m = m->next) {
    if (m->marker != kIccMarker || m->data_length <= kChunkCountAt) continue;
    const uint8_t count = m->data[kChunkCountAt];
    if (count == 1) {
      profile.assign(m->data + std::min(kIccHeaderSize, m->data_length), m->data + m->data_length);
      found = true;
    } else if (count == 0 && m->data_length > kIccHeaderSize && m->data[kIccHeaderSize] > 1) {
      break;
    }
  }
  return found;
}

bool ExtractIccProfile(platform::TStream& stream, const std::string& extension,
                       std::vector<uint8_t>& profile) {
  try {
    if (platform::SameNameNoCase(extension, ".JPG")) return ReadJpegIccProfile(stream, profile);
    if (platform::SameNameNoCase(extension, ".TIF")) return ReadTiffIccProfile(stream, profile);
  } catch (const std::exception&) {
  }
  return false;
}

}  // namespace foundation
