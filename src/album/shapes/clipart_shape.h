#pragma once

#include "album/shapes/bitmap_shape.h"

namespace album {

// A clipart picture of the resources on a page.
class TClipartShape : public TBitmapShape {
 public:
  static constexpr const char* kClassName = "TClipartShape";

  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override {
    return std::make_unique<TClipartShape>();
  }
};

}  // namespace album
