#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "album/effects/red_eye_effect.h"
#include "engine/raster/jpeg_helpers.h"
#include "persist/production/shape_data.h"
#include "platform/bitmap32.h"
#include "platform/memory_stream.h"

namespace persist {

// What one production image is made from: the source picture, the frame's print size and its
// crop, turns and corrections.
struct TProductionImageJob {
  std::filesystem::path Source;
  // The project package whose "IMA_HIGHRES" holds pictures left empty in the working folder;
  // empty when there is none.
  std::filesystem::path PackageFile;
  TshapeData Shape;
  float ShapeWidth = 0;  // millimetres
  float ShapeHeight = 0;
  int PageDpi = 0;
  album::TRedEyeList RedEyes;
  bool AutoLevels = false;
  bool LosslessAllowed = false;

  bool operator==(const TProductionImageJob&) const = default;
};

// Makes one print-ready image. A JPEG that needs no pixel work, no colour profile and no CMYK,
// and whose crop starts on its MCU grid, is cropped without re-encoding; any other picture is
// decoded (through its colour profile into sRGB; JPEG at a reduced scale when a full-size bitmap
// cannot be had, other formats through the raster registry), laid on white, corrected, turned,
// cut to the crop and Lanczos-resampled to the frame's size, never above the photo's own pixels,
// and written as a baseline JPEG of quality 80.
class TProductionImage {
 public:
  // Called when the output name is due; answers the file to create, which must not exist.
  using TNextOutput = std::function<std::filesystem::path()>;

  struct TResult {
    std::filesystem::path Output;
    bool Lossless = false;
    bool Readable = true;  // false: a blank 100 x 100 picture took the source's place
  };

  static constexpr int kQuality = 80;

  explicit TProductionImage(TProductionImageJob job);

  TResult Render(const TNextOutput& nextOutput);
  // The same, decoding into canvas: a caller making many images keeps one bitmap for all, so
  // that photos of one size reuse its memory.
  TResult Render(const TNextOutput& nextOutput, platform::TBitmap32& canvas);

  // The steps after decoding, for the benchmarks and for callers with a bitmap at hand.
  void Turn(platform::TBitmap32& bitmap) const;
  platform::TBitmap32 CropAndSize(const platform::TBitmap32& bitmap) const;

 private:
  const std::vector<uint8_t>& SourceBytes();
  // The source's bytes as a stream at its start.
  platform::TStream& SourceStream();
  // A profile or CMYK that the lossless crop would lose.
  bool NeedsColourManagement();
  // The crop when it can be made without decoding.
  std::optional<platform::TRect> LosslessCrop();
  TResult RenderLossless(const TNextOutput& nextOutput, const platform::TRect& rect);
  TResult RenderDecoded(const TNextOutput& nextOutput, platform::TBitmap32& bitmap);
  // False when the source cannot be decoded.
  bool Decode(platform::TBitmap32& bitmap);
  void DecodeJpeg(platform::TBitmap32& bitmap);
  bool DecodeCropWindow(platform::TStream& stream, const engine::TJpegHeader& header,
                        platform::TBitmap32& bitmap);
  void DecodeRaster(platform::TBitmap32& bitmap);

  TProductionImageJob FJob;
  platform::TMemoryStream FSource;
  bool FBytesRead = false;
  bool FOpaque = false;  // decoded by the codec alone, which gives no transparency
};

// Writes the bytes as a new file through the safe-file seam: "Error: fichero " + name +
// " ya existe" when one is there; "store jpg/jp2 error:" + name + ": filesize=" + size when the
// written file is empty.
void CreateProductionFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace persist
