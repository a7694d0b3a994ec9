/*
 * Paints one picture stretched over the shape's box and keeps the shape in step with it. The
 * picture's OnChange leads to BitmapLoaded, which resizes the shape and refreshes it, while
 * OnChanged leads to BitmapChanged, which only refreshes. Code that uses the decoded bitmap holds
 * the picture's access lock for as long as it uses the pointer. Storage mode, archive names and
 * the Image node of the XML are passed on to the picture.
 */
#include "engine/shapes/dtp_bitmap_shape.h"

#include "engine/resources/resource_access.h"
#include "engine/shapes/dtp_screen_cursors.h"
#include "platform/stretch_transfer.h"

namespace engine {

TdtpBitmapShape::TdtpBitmapShape() : FPicture(std::make_unique<TdtpBitmapResource>()) {
  FPicture->SetOwner(&FOwner);
  FPicture->OnChange = [this](TdtpResource&) { BitmapLoaded(); };
  FPicture->OnChanged = [this](TdtpResource&) { BitmapChanged(); };
  SetCursor(crDtpCrossImage);
}

// The callbacks capture this, and FPicture outlives the destructor body, so a change raised during
// its destruction must not reach the shape.
TdtpBitmapShape::~TdtpBitmapShape() {
  FPicture->OnChange = nullptr;
  FPicture->OnChanged = nullptr;
}

void TdtpBitmapShape::BitmapLoaded() {
  {
    TResourceAccess access(*FPicture);
    const platform::TBitmap32* bitmap = FPicture->GetBitmap();
    if (!bitmap) return;
    // 1500 pixels become 1500 / 5.9055 = 254 mm.
    SetDocWidth(static_cast<float>(bitmap->Width() / kDotsPerMillimetre));
    SetDocHeight(static_cast<float>(bitmap->Height() / kDotsPerMillimetre));
  }
  // The access scope has ended, so the refresh does not run under the lock taken above.
  StoreAspectRatio();
  RefreshAll();
}

void TdtpBitmapShape::BitmapChanged() { Refresh(); }

void TdtpBitmapShape::GetResourceNames(std::vector<std::string>& names) const {
  TdtpEffectShape::GetResourceNames(names);
  FPicture->GetArchiveNames(names);
}

void TdtpBitmapShape::PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& /*info*/) {
  TResourceAccess access(*FPicture);
  const platform::TBitmap32* picture = FPicture->GetBitmap();
  if (!picture || picture->Empty()) return;
  const platform::TRect target{GetDeviceLeft(), GetDeviceTop(), GetDeviceRight(),
                               GetDeviceBottom()};
  // The render pipeline gave the target the paint's resampler.
  platform::StretchTransfer(bitmap, target, bitmap.ClipRect(), *picture, picture->BoundsRect(),
                            bitmap.Resampler(), platform::dmBlend);
}

void TdtpBitmapShape::SetDocument(IShapeDocument* document) {
  TdtpEffectShape::SetDocument(document);
  FOwner.SetDocument(document);
}

int TdtpBitmapShape::GetStorageMode() const { return static_cast<int>(FPicture->Storage()); }

void TdtpBitmapShape::SetStorageMode(int mode) {
  // A mode outside 0 to rsEmbedded is ignored, and the picture keeps its storage.
  if (mode < 0 || mode > static_cast<int>(TdtpResourceStorage::rsEmbedded)) return;
  FPicture->SetStorage(static_cast<TdtpResourceStorage>(mode));
}

void TdtpBitmapShape::LoadFromXml(pugi::xml_node node) {
  TdtpEffectShape::LoadFromXml(node);
  if (pugi::xml_node image = node.child("Image")) FPicture->LoadFromXml(image);
}

void TdtpBitmapShape::SaveToXml(pugi::xml_node node) {
  TdtpEffectShape::SaveToXml(node);
  FPicture->SaveToXml(node.append_child("Image"));
}

}  // namespace engine
