#pragma once

#include <string>

namespace album {

class TBitmapShape;

// The wizard's item a record was made from; the filling reads only whether it is meant for the
// back of the cover.
class IPlanSourceItem {
 public:
  virtual ~IPlanSourceItem() = default;
  virtual bool IsBackCover() const = 0;
};

// One photo of a page plan, in placing order. Width and Height are 0 when the wizard did not
// measure the picture.
struct Timapag {
  int Width = 0;
  int Height = 0;
  std::string FileName;
  // The current wizard's copy of FileName; loaded when the filling converts pictures.
  std::string FileName2;
  int Rotation = 0;
  const IPlanSourceItem* Source = nullptr;
  // The frame that received the photo; set by the filling.
  TBitmapShape* Frame = nullptr;
};

}  // namespace album
