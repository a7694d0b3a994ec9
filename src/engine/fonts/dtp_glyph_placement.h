#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Where one character went when a text was turned into contours: its pen position and the right
// edge of its ink (16.16, target units), and the contours it added to the target polygon.
struct TdtpGlyphPlacement {
  int32_t Left = 0;
  int32_t InkRight = 0;
  int32_t FirstContour = 0;
  int32_t ContourCount = 0;
};

class TdtpGlyphPlacementList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  const TdtpGlyphPlacement& GetItem(int index) const {
    return FItems.at(static_cast<size_t>(index));
  }
  TdtpGlyphPlacement& Add() { return FItems.emplace_back(); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TdtpGlyphPlacement> FItems;
};

}  // namespace engine
