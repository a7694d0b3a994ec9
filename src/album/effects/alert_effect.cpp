#include "album/effects/alert_effect.h"

#include <typeinfo>

#include "album/document/document.h"
#include "album/document/page.h"
#include "album/effects/alert_overlays.h"
#include "album/shapes/barcode_shape.h"
#include "album/shapes/bitmap_shape.h"
#include "engine/pixels/bitmap_utils.h"

namespace album {

void TAlertEffect::SetAmber(bool value) {
  const bool changed = FAmber != value;
  FAmber = value;
  if (value) FRed = false;
  Switched(changed);
}

void TAlertEffect::SetRed(bool value) {
  const bool changed = FRed != value;
  FRed = value;
  if (value) FAmber = false;
  Switched(changed);
}

void TAlertEffect::Switched(bool changed) {
  TDocument* album = Album();
  if (changed && Frame() && album && !album->BulkUpdate()) Shape()->RefreshAll();
}

bool TAlertEffect::Shows(const engine::TdtpPaintInfo& info) const {
  const TBitmapShape* frame = Frame();
  const TDocument* album = Album();
  if (!TAlertOverlays::Amber() || !TAlertOverlays::Red() || !MustOperate(info) || !frame ||
      !album || !album->ViewAlert() || frame->GetEmpty() || frame->GetIsResource() ||
      typeid(*frame) == typeid(TBarcodeShape) || info.Mode != engine::dtScreen)
    return false;
  const auto* page = dynamic_cast<const TPage*>(frame->Parent());
  return !(album->TemplateVersion() <= 1 && page && page->IsCover() &&
           std::string(frame->ClassName()) == "TBackGround");
}

void TAlertEffect::PaintEffect(platform::TBitmap32& bitmap, const engine::TdtpPaintInfo& info) {
  if (!Shows(info)) return;
  const TBitmapShape& frame = *Frame();
  platform::TBitmap32 icon(FAmber ? *TAlertOverlays::Amber() : *TAlertOverlays::Red());
  const int w = icon.Width(), h = icon.Height();
  const int left = frame.GetDeviceLeft(), top = frame.GetDeviceTop();
  const int right = left + frame.GetDeviceWidth() - w;
  // Drawn turned as the frame will be, so that its flips show it upright at the top right.
  if (frame.Mirrored()) engine::FlipBitmap32Horizontal(icon);
  if (frame.Flipped()) engine::FlipBitmap32Vertical(icon);
  const int x = frame.Mirrored() ? left : right;
  const int y = frame.Flipped() ? top + frame.GetDeviceHeight() - h : top;
  bitmap.Draw(x, y, icon);
  FIconLeft = right;
  FIconTop = top;
  FIconWidth = w;
  FIconHeight = h;
}

}  // namespace album
