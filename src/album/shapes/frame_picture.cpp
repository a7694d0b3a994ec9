/*
 * Decodes a frame's picture on demand and hands it to the resource cache as a replaceable object.
 * Bitmap and Take both enter the resource's access, touch the cache and store through Hold, which
 * records the size separately so that it outlives the pixels.
 */
#include "album/shapes/frame_picture.h"

#include "engine/resources/dtp_bitmap_resource.h"
#include "engine/resources/dtp_resource_thread.h"
#include "engine/resources/resource_access.h"

namespace album {

using TBitmapObject = engine::TdtpBitmapResource::TBitmapObject;

TFramePicture::TFramePicture(TDecoder decoder) : FDecoder(std::move(decoder)) {
  // Read again from its file once the cache released it.
  SetStorage(engine::TdtpResourceStorage::rsExternal);
  SetModified(false);
}

// Leaves the cache before the members go, so the cache does not keep a destroyed resource.
TFramePicture::~TFramePicture() { engine::ResourceCache().RemoveResource(this); }

const platform::TBitmap32* TFramePicture::Decoded() const {
  const auto* object = dynamic_cast<const TBitmapObject*>(DecodedObject());
  return object ? &object->Value : nullptr;
}

const platform::TBitmap32* TFramePicture::Bitmap() {
  engine::TResourceAccess access(*this);
  TouchCache();
  if (!Decoded()) Hold(FDecoder());
  return Decoded();
}

void TFramePicture::Take(std::unique_ptr<platform::TBitmap32> picture) {
  engine::TResourceAccess access(*this);
  TouchCache();
  Hold(std::move(picture));
}

void TFramePicture::Hold(std::unique_ptr<platform::TBitmap32> picture) {
  // Forget enters the access that Bitmap or Take already holds, so it must allow nested entry.
  if (!picture) return Forget();
  // The size is read before the move below empties the picture.
  FWidth = picture->Width();
  FHeight = picture->Height();
  auto object = std::make_unique<TBitmapObject>();
  object->Value = std::move(*picture);
  ReplaceObject(std::move(object));
  engine::TrimResourceCache();
}

void TFramePicture::Forget() {
  engine::TResourceAccess access(*this);
  ReplaceObject(nullptr);
  FWidth = FHeight = 0;
}

int64_t TFramePicture::GetObjectSize() {
  const platform::TBitmap32* picture = Decoded();
  // Four bytes a pixel, widened before multiplying: 4000 x 3000 gives 48,000,000.
  return picture ? int64_t{picture->Width()} * picture->Height() * 4 : 0;
}

}  // namespace album
