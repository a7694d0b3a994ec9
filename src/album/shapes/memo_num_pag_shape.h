#pragma once

#include "album/shapes/memo_shape.h"

namespace album {

// The page number that a logical page prints at its foot.
class TMemoNumPagShape : public TMemoShape {
 public:
  static constexpr const char* kClassName = "TMemoNumPagShape";

  // The logical page places the box; the number is centred in it.
  TMemoNumPagShape() { SetAutoSize(false); }

  const char* ClassName() const override { return kClassName; }
};

}  // namespace album
