#pragma once

#include <cstdint>
#include <string>

#include "engine/resources/dtp_resource.h"
#include "platform/bitmap32.h"

namespace engine {

// The engine's picture resource: the decoded object is a TBitmap32, the encoded data a picture
// file of a registered raster format named by FileName's extension. Pictures whose format cannot
// be written back (or read from memory) are kept as HCK. One owner each.
class TdtpBitmapResource : public TdtpResource {
 public:
  static constexpr const char* kClassName = "TdtpBitmapResource";
  using TBitmapObject = TResourceObjectOf<platform::TBitmap32>;

  // Leaves the cache before this part is gone, so that a trim never sees a half-destroyed
  // resource.
  ~TdtpBitmapResource() override;

  const char* ClassName() const override { return kClassName; }

  // Encodes the bitmap in the extension's format, or as HCK (and ".hck") when that format has
  // no stream encoder or is not registered.
  void StoreObject() override;
  // Decodes within 4000 x 4000; a failure leaves no decoded bitmap and propagates.
  void LoadObject() override;
  // The file's bytes; a format that cannot be decoded from memory is converted to HCK, except
  // for External data, whose file stays the source and is decoded by name.
  void LoadStreamFromFile() override;
  int64_t GetObjectSize() override;

  // The user changed the bitmap's pixels in place. Like SetBitmap, encodes the picture without
  // the resource lock unless the caller holds it.
  virtual void MarkBitmapChanged();

  // Decoded on demand; nullptr without data. Owned by the resource, and valid only while the
  // caller holds access (the cache may release it otherwise).
  platform::TBitmap32* GetBitmap();
  // Copies the bitmap's size and pixels (the caller keeps it); nullptr clears the resource.
  void SetBitmap(const platform::TBitmap32* bitmap);
  void LoadFromBitmap(const platform::TBitmap32* bitmap, const std::string& extension);

 private:
  static platform::TBitmap32* BitmapOf(TResourceObject* object);
  platform::TBitmap32* Decoded() const;
  bool DecodesFromMemory() const;
  // Pictures of a format without a stream encoder are kept as HCK.
  void KeepEncodableExtension();
  // The rest of DoChanged after the bitmap changed: the encoding, of a copy and outside the lock,
  // then Flush.
  void StoreChange();
};

}  // namespace engine
