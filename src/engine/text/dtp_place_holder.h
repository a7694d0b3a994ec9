#pragma once

#include "engine/shapes/dtp_group_shape.h"

namespace engine {

// A ready-made group marking an empty spot for a picture: a white rectangle with a thin black
// outline and the centred text "Place image here", both fixed children that scale with it.
class TdtpPlaceHolder : public TdtpGroupShape {
 public:
  static constexpr const char* kClassName = "TdtpPlaceHolder";
  static constexpr float kWidth = 40;
  static constexpr float kHeight = 30;
  // Of both children, and of a place holder inside its shape: they scale and keep their place.
  static constexpr TdtpAnchors kAnchors{TdtpAnchor::SizeXProp, TdtpAnchor::SizeYProp,
                                        TdtpAnchor::LeftLock, TdtpAnchor::TopLock};

  TdtpPlaceHolder();
  // Adds the frame and the caption, width x height, as fixed children of `parent`.
  static void AddParts(TdtpShape& parent, float width, float height);
  const char* ClassName() const override { return kClassName; }
};

}  // namespace engine
