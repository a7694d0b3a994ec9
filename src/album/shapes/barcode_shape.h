#pragma once

#include "album/shapes/bitmap_shape.h"

namespace album {

// The lab's bar code on the last page of an album, placed by the page from the album's bar-code
// settings.
class TBarcodeShape : public TBitmapShape {
 public:
  static constexpr const char* kClassName = "TBarcodeShape";

  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }
};

}  // namespace album
