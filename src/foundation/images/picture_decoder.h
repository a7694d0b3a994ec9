#pragma once

#include <stdexcept>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace foundation {

// A picture the decoder does not recognise or cannot read.
class EPictureDecode : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TPictureFormat { pfUnknown, pfJpeg, pfPng, pfBmp, pfTiff };

struct TPictureSize {
  int Width = 0;
  int Height = 0;
};

// Decodes the pictures outside the document engine's raster formats: JPEG, PNG, BMP and TIFF,
// recognised by their first bytes (as the platform imaging library did), not by the file name.
// Every call reads from the stream's position and puts the position back.
class TPictureDecoder {
 public:
  static TPictureFormat Sniff(platform::TStream& stream);
  // The stored size, read from the header only.
  static TPictureSize ReadSize(platform::TStream& stream);
  // The EXIF orientation of a JPEG (engine/raster/exif_orientation.h); 1 for other pictures.
  static int ReadOrientation(platform::TStream& stream);
  // Decodes at full size, or for a JPEG at 1/scaleDenominator (1, 2, 4 or 8) straight from the
  // DCT; other formats ignore the scale. The stored size goes to size first, and a decoded size
  // past the bitmap's pixel cap raises ESetsize before any pixel memory is taken.
  static void Decode(platform::TStream& stream, platform::TBitmap32& bitmap, TPictureSize& size,
                     int scaleDenominator = 1);
  // The size Decode gives: a JPEG's sides divided by the scale, rounded up; else the size.
  static TPictureSize DecodedSize(TPictureFormat format, const TPictureSize& size,
                                  int scaleDenominator);
  // The largest JPEG scale denominator whose decode still has a longer side of at least
  // minLongSide pixels (1 when the picture is not larger).
  static int ScaleForLongSide(const TPictureSize& size, int minLongSide);
  // Raises ESetsize when a bitmap of the size would pass the pixel cap.
  static void CheckPixelCap(const TPictureSize& size);
};

}  // namespace foundation
