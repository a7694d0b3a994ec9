#pragma once

#include "engine/raster/dtp_raster.h"

namespace engine {

// PNG pictures with their alpha: an alpha channel, or a transparency chunk (palette entries or
// one transparent colour); pictures without either load opaque.
class TdtpPngFormat : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TdtpPngFormat";
  static constexpr int kCompressionLevel = 9;

  TdtpPngFormat() : TdtpRaster(RasterClassOf<TdtpPngFormat>()) {}

  // Reads from the start of the stream; the maximum size is not applied.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
  // Truecolour with alpha, at the stream's position, at zlib level 9 unless set otherwise.
  void SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) override;
  void SetCompressionLevel(int level) { FCompressionLevel = level; }

 private:
  int FCompressionLevel = kCompressionLevel;
};

}  // namespace engine
