/*
 * Works out by arithmetic alone how a framed photo is cut and sized for print. The constructor
 * fixes the output size first, because the crop is measured against it, then the source rectangle.
 * CapToPixels may later shrink the output but leaves the rectangle alone, so the same part of the
 * photo is shown with fewer pixels.
 */
#include "persist/production/production_crop.h"

#include <algorithm>

#include "foundation/images/resolution.h"
#include "foundation/images/unit_conversion.h"
#include "foundation/util/util.h"
#include "platform/delphi_math.h"

namespace persist {
namespace {

int AtLeastOne(int64_t value) { return value == 0 ? 1 : static_cast<int>(value); }

// A 100 mm side at 254 dpi is 10 cm, so 10 / 2.54 * 254 = 1000 pixels.
int PrintPixels(float millimetres, int dpi) {
  using foundation::TUnitConversion;
  const long double pixels =
      TUnitConversion::Convert(foundation::luCentimetre, foundation::luPixel, millimetres / 10.0L,
                               dpi, foundation::TResolution::ruPerInch);
  return AtLeastOne(platform::DelphiRound(static_cast<double>(pixels)));
}

// The clamp keeps the crop inside the source: size 3000, fraction 0.25 and cropSize 2400 ask for
// 750 but get 600.
int CropOrigin(int size, float fraction, int cropSize) {
  const int origin = static_cast<int>(platform::DelphiRound(static_cast<double>(size) * fraction));
  return std::max(0, std::min(origin, size - cropSize));
}

}  // namespace

TProductionCrop::TProductionCrop(int sourceWidth, int sourceHeight, float shapeWidth,
                                 float shapeHeight, int dpi, const TshapeData& shape)
    : FOutputWidth(PrintPixels(shapeWidth, dpi)), FOutputHeight(PrintPixels(shapeHeight, dpi)) {
  platform::TPoint cover;
  foundation::TUtil::CoverSize(FOutputWidth, FOutputHeight, {sourceWidth, sourceHeight}, cover);
  // A larger zoom selects less of the source: with output width 1000, cover.X 1500 and a source
  // 3000 wide, zoom 1 crops 2000 pixels and zoom 2 crops 1000.
  const int coverWidth =
      AtLeastOne(platform::DelphiRound(static_cast<double>(cover.X) * shape.Zoom));
  const int coverHeight =
      AtLeastOne(platform::DelphiRound(static_cast<double>(cover.Y) * shape.Zoom));
  const int cropWidth =
      std::min(sourceWidth, static_cast<int>(platform::DelphiRound(
                                static_cast<double>(FOutputWidth) / coverWidth * sourceWidth)));
  const int cropHeight =
      std::min(sourceHeight, static_cast<int>(platform::DelphiRound(
                                 static_cast<double>(FOutputHeight) / coverHeight * sourceHeight)));
  FRect.Left = CropOrigin(sourceWidth, shape.InitX, cropWidth);
  FRect.Top = CropOrigin(sourceHeight, shape.InitY, cropHeight);
  FRect.Right = FRect.Left + cropWidth;
  FRect.Bottom = FRect.Top + cropHeight;
}

void TProductionCrop::CapToPixels(int width, int height) {
  // Total pixels are compared, not sides. A 3000 x 2000 output and a 1500 x 800 photo first give
  // 1500 x 1000, then 1200 x 800 because 1000 exceeds the photo's height.
  if (static_cast<int64_t>(width) * height >= static_cast<int64_t>(FOutputWidth) * FOutputHeight)
    return;
  const double ratio = static_cast<double>(FOutputWidth) / FOutputHeight;
  if (FOutputWidth > FOutputHeight) {
    FOutputWidth = width;
    FOutputHeight = AtLeastOne(platform::DelphiRound(width / ratio));
    if (FOutputHeight > height) {
      FOutputHeight = height;
      FOutputWidth = AtLeastOne(platform::DelphiRound(height * ratio));
    }
  } else {
    FOutputHeight = height;
    FOutputWidth = AtLeastOne(platform::DelphiRound(height * ratio));
    if (FOutputWidth > width) {
      FOutputWidth = width;
      FOutputHeight = AtLeastOne(platform::DelphiRound(width / ratio));
    }
  }
}

}  // namespace persist
