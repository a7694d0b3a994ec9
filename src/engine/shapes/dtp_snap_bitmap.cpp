#include "engine/shapes/dtp_snap_bitmap.h"

#include <cmath>
#include <memory>

#include "engine/resources/resource_access.h"
#include "engine/text/dtp_place_holder.h"

namespace engine {

TdtpSnapBitmap::TdtpSnapBitmap() {
  // The placeholder scales with the shape, as a place holder's parts do.
  TdtpPlaceHolder::AddParts(*this, kWidth, kHeight);
  FitToChildren();
}

TdtpShape* TdtpSnapBitmap::GetFrameShape() const {
  return GetShapeCount() > 0 ? GetShapes(0) : nullptr;
}

TdtpShape* TdtpSnapBitmap::GetHintShape() const {
  return GetShapeCount() > 1 ? GetShapes(1) : nullptr;
}

void TdtpSnapBitmap::ShowPlaceholders(bool visible) {
  for (TdtpShape* part : {GetFrameShape(), GetHintShape()})
    if (part) part->SetVisible(visible);
}

// Same area, the picture's proportions, centred on the old box.
void TdtpSnapBitmap::BitmapLoaded() {
  {
    TResourceAccess access(Picture());
    const platform::TBitmap32* bitmap = Picture().GetBitmap();
    ShowPlaceholders(!bitmap);
    const double width = DocWidth(), height = DocHeight();
    if (!bitmap || bitmap->Width() <= 0 || bitmap->Height() <= 0 || !(width > 0) || !(height > 0))
      return;
    const double bw = bitmap->Width(), bh = bitmap->Height();
    const double c = std::sqrt(bw * bh / (width * height));
    SetDocBounds(static_cast<float>(DocLeft() + (width - bw / c) / 2),
                 static_cast<float>(DocTop() + (height - bh / c) / 2), static_cast<float>(bw / c),
                 static_cast<float>(bh / c));
  }
  StoreAspectRatio();
  RefreshAll();
}

// The base search leaves the shape itself when the point lies on it but on none of its children
// (the placeholder is hidden while there is a picture): that is a hit too.
bool TdtpSnapBitmap::FindShapeAt(platform::TPoint p, TdtpShape*& shape) const {
  if (!TdtpBitmapShape::FindShapeAt(p, shape) && !shape) return false;
  shape = const_cast<TdtpSnapBitmap*>(this);
  return true;
}

}  // namespace engine
