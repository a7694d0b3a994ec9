#pragma once

#include "album/shapes/bitmap_shape.h"

namespace album {

// The picture under all other shapes of a page or of one half of a spread. The page creates and
// lays out its backgrounds and never lets them be deleted alone.
class TBackGround : public TBitmapShape {
 public:
  static constexpr const char* kClassName = "TBackGround";

  const char* ClassName() const override { return kClassName; }
  // A background keeps no content across a template change and has no twin.
  std::unique_ptr<TStateTemplates> GetStateTemplates(bool) override { return nullptr; }
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override { return nullptr; }
};

}  // namespace album
