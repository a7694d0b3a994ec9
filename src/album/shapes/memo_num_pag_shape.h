#pragma once

#include "album/shapes/memo_shape.h"

namespace album {

// The page number that a logical page prints at its foot.
class TMemoNumPagShape : public TMemoShape {
 public:
  static constexpr const char* kClassName = "TMemoNumPagShape";

  const char* ClassName() const override { return kClassName; }
};

}  // namespace album
