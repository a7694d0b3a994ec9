#pragma once

#include "engine/raster/dtp_raster.h"

namespace engine {

// JPEG pictures, decoded at a reduced scale chosen from their stored size.
class TdtpJpgFormat : public TdtpRaster {
 public:
  static constexpr const char* kClassName = "TdtpJpgFormat";
  static constexpr int kDefaultQuality = 90;

  TdtpJpgFormat() : TdtpRaster(RasterClassOf<TdtpJpgFormat>()) {}

  // 8 when both sides exceed 4000, else 4 when both exceed 2000, else 2 when both exceed 800,
  // else 1.
  static int ScaleDenominatorFor(int width, int height);

  // Width and Height report the stored size; the scale rule takes the place of maxSize.
  void LoadFromStream(platform::TStream& stream, platform::TBitmap32& bitmap, int pageIndex,
                      platform::TPoint maxSize) override;
  // Alpha is dropped.
  void SaveToStream(platform::TStream& stream, const platform::TBitmap32& bitmap) override;

  int Quality() const { return FQuality; }
  void SetQuality(int quality) { FQuality = quality; }

 private:
  int FQuality = kDefaultQuality;
};

}  // namespace engine
