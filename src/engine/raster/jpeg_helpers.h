#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>

#include "platform/bitmap32.h"
#include "platform/stream.h"

namespace engine {

// Codec failures: "JPEG ERROR -- #" and the codec's message code.
class EJPEG : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The colour space recorded in a JPEG header; all false for YCbCr and YCCK files.
struct TJpegColorSpace {
  bool IsRGB = false;
  bool IsGrey = false;
  bool IsCMYK = false;
};

struct TJpegHeader {
  int Width = 0;
  int Height = 0;
  TJpegColorSpace ColorSpace;
  // Four channels stored as YCCK, which ColorSpace does not count as CMYK.
  bool IsYCCK = false;
  // The EXIF orientation (exif_orientation.h), 1 without one.
  int Orientation = 1;
};

struct TJpegImageSize {
  int Width = 0;  // as stored
  int Height = 0;
  int OutputWidth = 0;  // as decoded, each side rounded up at a reduced scale
  int OutputHeight = 0;
};

// Huffman coding spends at least one bit on every 8 x 8 block of a picture's full-resolution
// component, so `bytes` of JPEG data describe at most 8 x bytes such blocks. Raises EJPEG for a
// declared size that many bytes cannot fill (a few hundred bytes declaring 65000 x 65000), so
// the decoders refuse it before taking its memory; a picture cut short with a plausible size
// still decodes as far as its data goes.
void CheckJpegDataFillsSize(int width, int height, int64_t bytes);

// Called with the percentage done whenever it changes, and with 100 at the end.
using TJpegProgressEvent = std::function<void(int percent)>;

// Reads only the header at the stream's position, and puts the position back.
TJpegHeader ReadJpegHeader(platform::TStream& stream);
TJpegColorSpace ReadJpegColorSpace(platform::TStream& stream);

// Decodes the JPEG at the stream's position into the bitmap (opaque pixels) at full size
// (scaleDenominator 0 or 1) or at 1/2, 1/4 or 1/8. size is filled as soon as the header is read,
// so a caller still has it when the bitmap cannot take the size (ESetsize) or the data cannot
// fill it (EJPEG, CheckJpegDataFillsSize). CMYK and YCCK files are converted to RGB. A truncated
// file decodes up to the data present, the rest mid-grey.
void LoadJpegStreamToBitmap32(platform::TStream& stream, platform::TBitmap32& bitmap,
                              TJpegImageSize& size, int scaleDenominator = 0,
                              const TJpegProgressEvent& progress = {});
// Decodes a four-channel (CMYK or YCCK) JPEG at the stream's position as ink, whichever way the
// file stores it (an Adobe marker means inverted): each pixel's four bytes hold C, M, Y and K in
// memory order, 0 no ink to 255 full ink, for a colour profile to turn into colours. False, with
// nothing decoded, for a JPEG of other colours. The stream's position is put back. The scale is
// that of LoadJpegStreamToBitmap32.
bool LoadJpegStreamToInk(platform::TStream& stream, platform::TBitmap32& bitmap,
                         int scaleDenominator = 0);
// The same from a file; every failure comes back as std::runtime_error with ":" and the file
// name after the message.
void LoadJpegFileToBitmap32(const std::filesystem::path& fileName, platform::TBitmap32& bitmap,
                            TJpegImageSize& size, int scaleDenominator = 0,
                            const TJpegProgressEvent& progress = {});

// Encodes a baseline JPEG of the given quality (1..100) from the bitmap's colour channels.
void SaveBitmap32ToJpegStream(const platform::TBitmap32& bitmap, platform::TStream& stream,
                              int quality, const TJpegProgressEvent& progress = {});
// Replaces the file only once the whole picture is encoded.
void SaveBitmap32ToJpegFile(const platform::TBitmap32& bitmap,
                            const std::filesystem::path& fileName, int quality,
                            const TJpegProgressEvent& progress = {});

}  // namespace engine
