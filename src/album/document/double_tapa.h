#pragma once

#include <memory>
#include <string>

#include "album/document/cover_page.h"
#include "album/document/double_page.h"

namespace album {

// The wrap-around cover: back cover, spine and front cover printed in one piece; it widens with
// the album's page count.
class TDoubleTapa : public TDoublePage, public ICoverPage {
 public:
  static constexpr const char* kClassName = "TDoubleTapa";
  static constexpr const char* kCoverTitle = "TAPA";

  TDoubleTapa() : TDoublePage(false) {}

  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TPage> NewOfSameClass() const override { return std::make_unique<TDoubleTapa>(); }
  std::string GetPageLabel() const override { return kCoverTitle; }
  std::string GetTitle() const override { return kCoverTitle; }
  int GetPageKind() const override { return 0; }
  int GetCoverSideCount() const override { return 2; }
  int GetCoverPagesNeeded() const override { return 1; }

  // Takes the new bounds; its shapes follow the new width.
  void ResizeCover(float left, float top, float width, float height);
  // Moves and sizes the shapes for a cover grown by the ratios: shapes of the back cover stay,
  // those of the front move with it, and shapes that follow the width grow with it.
  void ResizeShapes(float widthRatio, float heightRatio);
  void RenderHalves(platform::TBitmap32& /*bitmap*/, bool /*keepVirtualCover*/) override {}
};

}  // namespace album
