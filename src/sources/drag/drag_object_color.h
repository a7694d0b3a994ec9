#pragma once

#include "sources/drag/drag_object_ex.h"

namespace sources {

class TDragColor;

// A drag of the colour swatch: the page background takes its colour or gradient.
class TDragObjectColor : public TDragObjectEx {
 public:
  static constexpr int kImageSide = 75;

  explicit TDragObjectColor(const TDragColor& swatch) : FSwatch(swatch) {}
  TKind Kind() const override { return TKind::Color; }
  const TDragColor& Swatch() const { return FSwatch; }
  // The swatch stretched into 75 x 75 pixels, whatever its own size.
  TDragImage GetDragImages() const override;

 private:
  const TDragColor& FSwatch;
};

}  // namespace sources
