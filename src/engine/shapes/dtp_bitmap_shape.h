#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/resources/dtp_bitmap_resource.h"
#include "engine/shapes/dtp_effect_shape.h"
#include "engine/shapes/shape_resource_owner.h"

namespace engine {

// One picture stretched over the shape's box, under the shape's effects. A picture loaded into
// Picture sizes the shape to it at 150 dpi; a picture read from XML keeps the saved size.
class TdtpBitmapShape : public TdtpEffectShape {
 public:
  static constexpr const char* kClassName = "TdtpBitmapShape";
  // 150 dots per inch in dots per millimetre.
  static constexpr double kDotsPerMillimetre = 5.9055118110236;

  TdtpBitmapShape();
  ~TdtpBitmapShape() override;
  const char* ClassName() const override { return kClassName; }

  TdtpBitmapResource& Picture() { return *FPicture; }
  const TdtpBitmapResource& Picture() const { return *FPicture; }

  // A new picture was loaded into Picture.
  virtual void BitmapLoaded();
  // Picture's bitmap or data changed.
  virtual void BitmapChanged();

  void GetResourceNames(std::vector<std::string>& names) const override;
  void PaintDIB(platform::TBitmap32& bitmap, const TdtpPaintInfo& info) override;
  void SetDocument(IShapeDocument* document) override;
  int GetStorageMode() const override;
  void SetStorageMode(int mode) override;
  void LoadFromXml(pugi::xml_node node) override;
  void SaveToXml(pugi::xml_node node) override;

 private:
  TShapeResourceOwner FOwner;
  std::unique_ptr<TdtpBitmapResource> FPicture;
};

}  // namespace engine
