/*
 * Puts a stored file name into a bitmap shape, unless the name is empty or the shape's content is
 * fixed.
 */
#include "album/shapes/state_templates.h"

#include "album/shapes/bitmap_shape.h"

namespace album {

bool TStateTemplates::ApplyTo(engine::TdtpShape& shape, bool /*keepGeometry*/) {
  auto* frame = dynamic_cast<TBitmapShape*>(&shape);
  if (FFileName.empty() || !frame || frame->GetFixedContent()) return false;
  frame->SetFileName(FFileName);
  return true;
}

}  // namespace album
