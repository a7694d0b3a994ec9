/*
 * Finds the ICC profile inside a picture and hands over its bytes. ExtractIccProfile chooses the
 * reader by file extension and ReadEmbeddedIccProfile by the picture's first bytes, and both turn
 * standard exceptions into false. For a JPEG, TMarkerReader runs libjpeg over the header and holds
 * the saved markers while ReadJpegIccProfile puts the chunks in order and joins them.
 */
#include "foundation/images/icc_profile.h"

#include <algorithm>
#include <exception>
#include <iterator>

#include "engine/raster/jpeg_support.h"
#include "engine/raster/png_helpers.h"
#include "foundation/images/picture_decoder.h"
#include "foundation/images/tiff_files.h"
#include "platform/name_case.h"

namespace foundation {
namespace {

constexpr int kIccMarker = JPEG_APP0 + 2;
// "ICC_PROFILE\0", the chunk's sequence number (from 1) and the chunk count come before its bytes.
constexpr uint8_t kIccIdentifier[] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
// The identifier takes 12 bytes with its closing zero, so the sequence number is at offset 12, the
// count at 13 and the profile's bytes start at 14.
constexpr unsigned kSequenceAt = sizeof kIccIdentifier;
constexpr unsigned kCountAt = kSequenceAt + 1;
constexpr unsigned kIccHeaderSize = kCountAt + 1;

// The length is tested before the bytes are compared, so a shorter APP2 marker is not read past
// its end.
bool IsIccChunk(const jpeg_marker_struct& m) {
  return m.marker == kIccMarker && m.data_length >= kIccHeaderSize &&
         std::equal(std::begin(kIccIdentifier), std::end(kIccIdentifier), m.data);
}

// Owns a libjpeg decompressor that has read just the header. The marker list lives in the
// decompressor's memory, so pointers from Markers() are good only while the reader lives.
class TMarkerReader {
 public:
  explicit TMarkerReader(platform::TStream& stream) {
    FInfo.err = engine::InitJpegErrorManager(FError);
    jpeg_create_decompress(&FInfo);
    // A destructor does not run for an object whose constructor throws, so the decompressor is
    // released here.
    try {
      engine::SetJpegStreamSource(&FInfo, stream);
      // Must come before the header is read, since libjpeg otherwise skips these markers. The
      // limit is above the 65533 bytes a marker can hold, so no chunk is cut short.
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

// A profile larger than one marker is split over several; the ICC's rule for JPEG numbers them
// 1 to the count in every chunk, in any order in the file. A set with a chunk missing, twice or
// counted differently is no profile.
bool ReadJpegIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile) {
  const int64_t start = stream.Position();
  const TMarkerReader reader(stream);
  // The markers are already in the reader's memory, so the stream can go back before any of the
  // returns below.
  stream.SetPosition(start);
  std::vector<const jpeg_marker_struct*> chunks;
  for (jpeg_saved_marker_ptr m = reader.Markers(); m; m = m->next) {
    if (!IsIccChunk(*m)) continue;
    const uint8_t sequence = m->data[kSequenceAt], count = m->data[kCountAt];
    // sequence - 1 becomes an index, so 0 and numbers past the count must be turned away first.
    if (count == 0 || sequence == 0 || sequence > count) return false;
    // The first chunk's count fixes the number of slots. Chunks 2 of 2 and 1 of 2 fill slots 1 and
    // 0; a further 1 of 3 fails on the size, and a second 2 of 2 on the filled slot.
    if (chunks.empty()) chunks.resize(count);
    if (chunks.size() != count || chunks[sequence - 1]) return false;
    chunks[sequence - 1] = m;
  }
  if (chunks.empty() || std::find(chunks.begin(), chunks.end(), nullptr) != chunks.end())
    return false;
  // Cleared only once the set is complete, so a false result leaves the caller's bytes as they
  // were.
  profile.clear();
  for (const jpeg_marker_struct* chunk : chunks)
    profile.insert(profile.end(), chunk->data + kIccHeaderSize, chunk->data + chunk->data_length);
  return true;
}

bool ExtractIccProfile(platform::TStream& stream, const std::string& extension,
                       std::vector<uint8_t>& profile) {
  try {
    if (IsJpegExtension(extension)) return ReadJpegIccProfile(stream, profile);
    if (IsTiffExtension(extension)) return ReadTiffIccProfile(stream, profile);
  } catch (const std::exception&) {
  }
  return false;
}

bool IsJpegExtension(const std::string& extension) {
  return platform::SameNameNoCase(extension, ".JPG") ||
         platform::SameNameNoCase(extension, ".JPEG");
}

bool IsTiffExtension(const std::string& extension) {
  return platform::SameNameNoCase(extension, ".TIF") ||
         platform::SameNameNoCase(extension, ".TIFF");
}

bool ReadEmbeddedIccProfile(platform::TStream& stream, std::vector<uint8_t>& profile) {
  const int64_t start = stream.Position();
  bool found = false;
  try {
    switch (TPictureDecoder::Sniff(stream)) {
      case TPictureFormat::pfJpeg:
        found = ReadJpegIccProfile(stream, profile);
        break;
      case TPictureFormat::pfTiff:
        found = ReadTiffIccProfile(stream, profile);
        break;
      case TPictureFormat::pfPng:
        found = engine::ReadPngIccProfile(stream, profile);
        break;
      default:
        break;
    }
  } catch (const std::exception&) {
    found = false;
  }
  // Reached after a profile, no profile and a caught error alike, so the caller can decode from
  // the same place.
  stream.SetPosition(start);
  return found;
}

}  // namespace foundation
