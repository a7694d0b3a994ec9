/*
 * Produces the enlarged picture for a tile and works out where its panel goes. Load decodes the
 * file, at reduced scale for names ending in .jpg, then turns it and fits it into the square.
 */
#include "editor/composition/enlarged_photo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "editor/composition/photo_box_painter.h"
#include "foundation/images/image_files.h"
#include "foundation/images/picture_decoder.h"
#include "platform/file_stream.h"

namespace editor {
namespace {

bool IsJpegName(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return extension == ".JPG";
}

platform::TBitmap32 Decoded(const std::string& path) {
  platform::TBitmap32 bitmap;
  if (IsJpegName(path)) {
    int width = 0, height = 0;
    // The size is read before decoding because the decoder needs the reduction up front.
    foundation::GetImageFileSize(path, width, height);
    platform::TFileStream stream(path, platform::TFileMode::fmOpenRead);
    foundation::TPictureSize size;
    foundation::TPictureDecoder::Decode(stream, bitmap, size,
                                        TEnlargedPhoto::JpegScale(width, height));
    return bitmap;
  }
  bool success = false;
  bitmap.Assign(*foundation::LoadPreviewBitmap32(path, success));
  return bitmap;
}

}  // namespace

int TEnlargedPhoto::JpegScale(int width, int height) {
  const int side = std::max(width, height);
  // Limits are exclusive and use the longer side: 3000 x 2000 gives 4 and decodes to about 750 x
  // 500, while exactly 1000 stays at full size. Just above each limit the longer side still comes
  // out near 500, enough to fill the panel.
  return side > 4000 ? 8 : side > 2000 ? 4 : side > 1000 ? 2 : 1;
}

platform::TBitmap32 TEnlargedPhoto::Load(const std::string& path, int rotation) {
  platform::TBitmap32 photo = Decoded(path);
  TPhotoBoxPainter::Turn(photo, rotation);
  return TPhotoBoxPainter::Fitted(photo, kSide, kSide);
}

platform::TPoint TEnlargedPhoto::Placement(const platform::TRect& tile, int panelHeight,
                                           int formHeight) {
  // In a form 700 high, a 500 panel beside a tile at 300 would end at 800, so it moves up to 190,
  // leaving the gap below it.
  const int top = tile.Top + panelHeight > formHeight ? formHeight - panelHeight - kGap : tile.Top;
  return {tile.Right + kGap, top};
}

}  // namespace editor
