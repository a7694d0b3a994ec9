#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "foundation/images/photo_store.h"
#include "foundation/images/picture_decoder.h"
#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// Failures of the image file helpers, with their fixed texts ("cannot read stream2", ...).
class EImageFile : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

constexpr int kPreviewSide = 450;
constexpr int kThumbnailSide = 250;
// What the thumbnail and preview loaders give for a picture they cannot read.
constexpr int kFallbackSide = 100;

// The size with a longer side of longSide and the other side in proportion (ties to even).
TPictureSize ThumbnailSize(const TPictureSize& picture, int longSide);
// The picture's size reduced in proportion to fit within boxWidth x boxHeight; a picture that
// fits already keeps its own.
TPictureSize FittedSize(const TPictureSize& picture, int boxWidth, int boxHeight);

// Previews and thumbnails come from reduced JPEG decodes (1/2 to 1/8 straight from the DCT, then
// a box reduction); other formats are decoded and reduced.

// The picture at the stream's position with the given longer side, upright as the camera's
// orientation tag says; size gets its stored size, upright too. Raises for a picture that cannot
// be read or has a zero side.
std::unique_ptr<platform::TBitmap32> LoadThumbnail32(platform::TStream& stream, int longSide,
                                                     TPictureSize& size);

// The picture with a longer side of 450, upright; a picture that cannot be read or has a zero side
// gives a 100 x 100 bitmap and success false.
std::unique_ptr<platform::TBitmap32> LoadPreviewBitmap32(const std::filesystem::path& fileName,
                                                         bool& success);
// The same with a longer side of 250; width and height get the picture's own size, both 0
// after a failure (then the bitmap is 100 x 100).
std::unique_ptr<platform::TBitmap32> LoadFileThumbnail32(const std::filesystem::path& fileName,
                                                         int& width, int& height);
// The same from the stream's position; every failure raises EImageFile "cannot read stream2".
std::unique_ptr<platform::TBitmap32> LoadStreamThumbnail32(platform::TStream& stream, int& width,
                                                           int& height);
// The same for a photo in a project store.
std::unique_ptr<platform::TBitmap32> LoadStoreThumbnail32(IPhotoStore& store,
                                                          const std::string& pathInStore,
                                                          int& width, int& height);

// Full decodes: the bitmap takes the picture's size and pixels; with colourManagement an
// embedded ICC profile converts the colours to sRGB.
// Raises EImageFile "file <name> does not exist" / "file <name> has dim 0", and ESetsize
// "gdip: bm.setsize(<w>x<h>):<reason>" for a size the bitmap refuses (before decoding).
bool LoadFileToBitmap32(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                        bool colourManagement);
// Opaque pixels (the 24-bit form); a missing file gives a 100 x 100 black bitmap and false.
bool LoadFileToBitmap(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                      bool colourManagement);
// Raises EImageFile "ist=nil" without a stream and "stream, dim=0" for a zero side.
bool LoadStreamToBitmap32(platform::TStream* stream, platform::TBitmap32& bitmap,
                          bool colourManagement);
// The picture at the stream's position at width x height, as stored like the full decodes (not
// turned by its orientation tag): a JPEG decoded reduced from the DCT, then box averaged; size
// gets the stored size. Raises EImageFile "picture has dim 0" for a zero side.
std::unique_ptr<platform::TBitmap32> LoadReducedBitmap32(platform::TStream& stream, int width,
                                                         int height, TPictureSize& size);
// Opaque pixels; no stream gives a 100 x 100 black bitmap and false.
bool LoadStreamToBitmap(platform::TStream* stream, platform::TBitmap32& bitmap,
                        bool colourManagement);
// The same for a picture shown within boxWidth x boxHeight: a larger JPEG decodes at the smallest
// scale (1/2 to 1/8, straight from the DCT) that still covers its FittedSize, so neither the time
// nor the memory of its full size is spent; the view scales it the rest of the way.
bool LoadStreamToBitmapCovering(platform::TStream* stream, platform::TBitmap32& bitmap,
                                int boxWidth, int boxHeight);

// Composes every pixel over the background colour: the opaque picture it shows on that colour.
void FlattenOnto(platform::TBitmap32& bitmap, platform::TColor32 background);

// The EXIF orientation of the picture (engine/raster/exif_orientation.h); 1 for a picture that
// has none or cannot be read.
int GetPictureOrientation(const std::filesystem::path& fileName);

void GetImageFileSize(const std::filesystem::path& fileName, int& width, int& height);
void GetImageStreamSize(platform::TStream& stream, int& width, int& height);

// Saves without alpha: ".JPG" (any case) as a JPEG of quality 90, every other extension (".jpeg"
// too) as an LZW TIFF. An empty extension takes the file name's. The file is replaced only by a
// complete picture.
void SaveBitmap32ToFile(const platform::TBitmap32& bitmap, const std::filesystem::path& fileName,
                        const std::string& extension);
// The same into the stream, the JPEG at the given quality.
void SaveBitmap32ToStream(int quality, const platform::TBitmap32& bitmap, platform::TStream& stream,
                          const std::string& extension);

}  // namespace foundation
