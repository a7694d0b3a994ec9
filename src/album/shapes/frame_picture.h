#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/resources/dtp_resource.h"
#include "platform/bitmap32.h"

namespace album {

// A photo frame's picture at full resolution, held through the process's resource cache: the
// cache keeps the most recently used pictures decoded and lets the others go, and the picture is
// decoded again from its file when next asked for. The pointer Bitmap gives is valid while the
// caller holds the resource's access (engine::TResourceAccess).
class TFramePicture : public engine::TdtpResource {
 public:
  static constexpr const char* kClassName = "TFramePicture";
  using TDecoder = std::function<std::unique_ptr<platform::TBitmap32>()>;

  explicit TFramePicture(TDecoder decoder);
  ~TFramePicture() override;
  const char* ClassName() const override { return kClassName; }

  // The picture, decoded on demand; a decode failure propagates and leaves none.
  const platform::TBitmap32* Bitmap();
  // The picture as it is now, without decoding; nullptr when it was let go.
  const platform::TBitmap32* Decoded() const;
  // A picture decoded elsewhere becomes this one.
  void Take(std::unique_ptr<platform::TBitmap32> picture);
  // Drops the picture and forgets its size (another file comes).
  void Forget();
  // The size of the last picture held, also after the cache let it go; 0 x 0 before any.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }

  int64_t GetObjectSize() override;

 private:
  // New pictures push the cache over its limits at once rather than at its next round, so that
  // a page of large photos never holds them all.
  void Hold(std::unique_ptr<platform::TBitmap32> picture);

  TDecoder FDecoder;
  int FWidth = 0, FHeight = 0;
};

}  // namespace album
