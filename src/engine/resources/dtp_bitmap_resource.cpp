#include "engine/resources/dtp_bitmap_resource.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/raster/dtp_image_filer.h"
#include "engine/raster/raster_registry.h"
#include "engine/resources/dtp_resource_thread.h"

namespace engine {

using platform::TBitmap32;

namespace {

constexpr const char* kHckExtension = ".hck";

bool FormatHasFlag(const std::string& extension, uint16_t flag) {
  const TRasterClass* rasterClass = RasterClassForExtension(extension);
  return rasterClass && (RasterFormatFlags(*rasterClass) & flag);
}

void SaveToStream(platform::TStream& stream, const TBitmap32& bitmap,
                  const std::string& extension) {
  TdtpImageFiler filer;
  filer.SetExtension(extension);
  filer.SetStream(&stream);
  filer.SaveBitmap(&bitmap);
}

}  // namespace

TdtpBitmapResource::~TdtpBitmapResource() { ResourceCache().RemoveResource(this); }

// An OnLoadObject handler may have left an object of another kind.
TBitmap32* TdtpBitmapResource::BitmapOf(TResourceObject* object) {
  auto* bitmap = dynamic_cast<TBitmapObject*>(object);
  return bitmap ? &bitmap->Value : nullptr;
}

TBitmap32* TdtpBitmapResource::Decoded() const { return BitmapOf(DecodedObject()); }

bool TdtpBitmapResource::DecodesFromMemory() const {
  return FormatHasFlag(GetExtension(), rfStreamLoad);
}

void TdtpBitmapResource::KeepEncodableExtension() {
  if (!FormatHasFlag(GetExtension(), rfStreamSave)) SetFileExtension(kHckExtension);
}

void TdtpBitmapResource::StoreObject() {
  KeepEncodableExtension();
  if (const TBitmap32* bitmap = Decoded()) SaveToStream(DataStream(), *bitmap, GetExtension());
}

// Encoding a large photo takes half a second: done under the lock, which guards every resource,
// it would stall every reader on other threads. The encoding of the copy is kept only when the
// bitmap did not change meanwhile; else Flush encodes the newer one. A caller holding the lock,
// or an OnStoreObject handler, gets the encoding under the lock.
void TdtpBitmapResource::StoreChange() {
  if (HoldsResourceLock()) {
    Flush();
    return;
  }
  TBitmap32 copy;
  std::string extension;
  uint64_t version = 0;
  {
    TAccess access(*this);
    const TBitmap32* bitmap = Decoded();
    if (OnStoreObject || !ObjectNewer() || !bitmap) {
      Flush();
      return;
    }
    KeepEncodableExtension();
    extension = GetExtension();
    copy = *bitmap;
    version = ObjectVersion();
  }
  TMapStream encoded;
  SaveToStream(encoded, copy, extension);
  TAccess access(*this);
  if (ObjectNewer() && ObjectVersion() == version && GetExtension() == extension)
    TakeStoredStream(encoded);
  Flush();
}

void TdtpBitmapResource::LoadObject() {
  auto object = std::make_unique<TBitmapObject>();
  ReplaceObject(nullptr);
  if (!DecodesFromMemory() && Storage() == TdtpResourceStorage::rsExternal) {
    TdtpImageFiler filer;
    filer.SetFileName(FileName());
    filer.LoadBitmap(&object->Value);
  } else {
    LoadRasterStream(DataStream(), GetExtension(), object->Value, 0,
                     {TdtpImageFiler::kDefaultMaxSize, TdtpImageFiler::kDefaultMaxSize});
  }
  ReplaceObject(std::move(object));
}

void TdtpBitmapResource::LoadStreamFromFile() {
  if (DecodesFromMemory() || Storage() == TdtpResourceStorage::rsExternal) {
    TdtpResource::LoadStreamFromFile();
    return;
  }
  TBitmap32 bitmap;
  TdtpImageFiler filer;
  filer.SetFileName(FileName());
  filer.LoadBitmap(&bitmap);
  ClearStream();
  SaveToStream(DataStream(), bitmap, kHckExtension);
  DataStream().SetPosition(0);
  SetFileExtension(kHckExtension);
}

int64_t TdtpBitmapResource::GetObjectSize() {
  const TBitmap32* bitmap = Decoded();
  return bitmap ? int64_t{bitmap->Width()} * bitmap->Height() * 4 : 0;
}

void TdtpBitmapResource::MarkBitmapChanged() {
  {
    TAccess access(*this);
    SetObjectNewer(true);
    NotifyChanged();
  }
  StoreChange();
}

TBitmap32* TdtpBitmapResource::GetBitmap() { return BitmapOf(GetObject()); }

// Keeps the decoded bitmap object when there is one, so that its address stays the same.
void TdtpBitmapResource::SetBitmap(const TBitmap32* bitmap) {
  {
    TAccess access(*this);
    if (!bitmap) {
      Clear();
      DoChanged();
      return;
    }
    if (!Decoded()) {
      ReplaceObject(std::make_unique<TBitmapObject>());
      if (GetExtension().empty()) SetFileExtension(kHckExtension);
    }
    TBitmap32* target = Decoded();
    target->SetSize(bitmap->Width(), bitmap->Height());
    std::copy_n(bitmap->Bits(), int64_t{bitmap->Width()} * bitmap->Height(), target->Bits());
    SetObjectNewer(true);
    NotifyChanged();
  }
  StoreChange();
}

void TdtpBitmapResource::LoadFromBitmap(const TBitmap32* bitmap, const std::string& extension) {
  TAccess access(*this);
  Clear();
  SetFileExtension(extension);
  SetBitmap(bitmap);
  DoChange();
}

}  // namespace engine
