#pragma once

#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/memory_stream.h"

namespace engine {

// Crops JPEG data to a rectangle without decoding it: the DCT blocks inside the rectangle are
// encoded again as they are (as TurboJPEG's transform does), so the picture loses nothing. The crop
// is exact only when the rectangle's origin lies on the picture's MCU grid; CanCropExactly says
// whether it does, and Crop refuses any other rectangle rather than move it.
//
//   TJpegLosslessCrop crop(bytes);
//   if (crop.CanCropExactly(rect)) Save(crop.Crop(rect).Bytes());
class TJpegLosslessCrop {
 public:
  // The cropped file, written once into room for the codec's worst case for its size.
  class TCropped {
   public:
    std::string_view Bytes() const {
      return {reinterpret_cast<const char*>(FOutput.Memory()), FOutput.Bytes().size()};
    }

   private:
    friend class TJpegLosslessCrop;
    platform::TMemoryStream FOutput;
  };

  // Reads the header; raises EJPEG when the data is not a JPEG the transform can take.
  explicit TJpegLosslessCrop(std::string_view jpeg);

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int McuWidth() const { return FMcuWidth; }
  int McuHeight() const { return FMcuHeight; }

  // A rectangle inside the picture whose left and top are multiples of the MCU size.
  bool CanCropExactly(const platform::TRect& rect) const;
  // The rectangle as a baseline JPEG without the source's extra markers; raises EJPEG for a
  // rectangle CanCropExactly refuses.
  TCropped Crop(const platform::TRect& rect) const;

 private:
  std::string_view FJpeg;
  int FWidth = 0;
  int FHeight = 0;
  int FMcuWidth = 0;
  int FMcuHeight = 0;
  int FSubsampling = 0;
};

// Whether the bytes begin with a JPEG start-of-image marker.
bool LooksLikeJpeg(std::string_view bytes);

}  // namespace engine
