#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "album/shapes/bitmap_shape.h"
#include "album/shapes/ishared_utility.h"

namespace album {

// A clipart picture of the resources on a page: the photo frame with its picture (usually a PNG
// with transparency) blended over the page in its own proportions. Its content is fixed; the
// picture comes from its file, or from the project store when the working file is an empty
// placeholder.
class TClipartShape : public TBitmapShape {
 public:
  static constexpr const char* kClassName = "TClipartShape";

  TClipartShape();
  const char* ClassName() const override { return kClassName; }

  bool PictureLoaded() const { return FPictureLoaded; }
  // Where a new shape goes under the pointer; see TISharedUtility::MousePosInParent.
  platform::TFloatPoint GetMousePosInParent() const {
    return TISharedUtility::MousePosInParent(*this);
  }
  // Keeps the box when it has both sides, else takes the picture's natural size; no journal
  // entry and no alert.
  void SetFileName(const std::string& name) override;
  // Reads the picture into the bitmap resource; raises EAlbumError naming the file.
  void LoadPicture();
  // The loaded picture's width and height in pixels; 0 x 0 without one.
  platform::TPoint PictureSize();
  // On: the box takes the picture's proportions again.
  void SetStretchShape(bool value) override;
  // The clipart keeps its box when its resource loads.
  void BitmapLoaded() override {}
  // A picture that cannot be drawn leaves the clipart empty, and the page paints on.
  void PaintDIB(platform::TBitmap32& target, const engine::TdtpPaintInfo& info) override;
  // The picture is found again through its undo copy; see RecoverFromUndoCopy.
  void LoadFromXml(pugi::xml_node node) override;
  std::unique_ptr<engine::TdtpShape> CreateEmptyTwin() override {
    return std::make_unique<TClipartShape>();
  }

 private:
  TDocument* Album() const;
  void DrawPicture(platform::TBitmap32& target);
  // The undo copy's picture for a clipart recreated from XML: copied over the named file when
  // that lies in the working folder, else the undo copy to load from (empty: none).
  std::filesystem::path RecoverFromUndoCopy(const std::string& fileName) const;
  // The file's place in the working folder; none for a name outside it.
  std::optional<std::filesystem::path> WorkFolderTarget(const std::string& fileName) const;

  bool FPictureLoaded = false;
};

}  // namespace album
